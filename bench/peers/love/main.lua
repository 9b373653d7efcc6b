-- The sprite workload (bench/peers/README.md) for LÖVE 11: SPRITES sprites over 20 separate 64 x 64
-- pictures, sampled smoothly, moving, fading and scaling on a fixed step of 1/30 s. After WARMUP frames it
-- prints "start", after FRAMES more "end", then waits for its standard input to close.
local count = tonumber(os.getenv("SPRITES") or "300")
local warmup = tonumber(os.getenv("WARMUP") or "30")
local frames = tonumber(os.getenv("FRAMES") or "300")
local pictures, base = {}, {}
local frame = 0

function love.load()
    love.graphics.setDefaultFilter("linear", "linear")
    for t = 0, 19 do
        local data = love.image.newImageData(64, 64)
        local r, g, b = (40 + t * 10) / 255, (230 - t * 9) / 255, ((t * 67) % 256) / 255
        data:mapPixel(function() return r, g, b, 1 end)
        pictures[t] = love.graphics.newImage(data)
    end
    for i = 0, count - 1 do
        base[i] = {40 + (i * 7919) % 841, 40 + (i * 104729) % 561}
    end
end

function love.draw()
    local t = frame / 30
    local m = t % 2
    local dx = 40 * (m <= 1 and m or 2 - m)
    local p = t % 1.5
    local k = p < 0.75 and p / 0.75 or 1 - (p - 0.75) / 0.75
    local alpha, scale = (255 - 178 * k) / 255, 1 + 0.2 * k
    love.graphics.setColor(1, 1, 1, alpha)
    for i = 0, count - 1 do
        local at = base[i]
        love.graphics.draw(pictures[i % 20], at[1] + dx, 640 - at[2], 0, scale, scale, 32, 32)
    end
end

function love.update()
    frame = frame + 1
    if frame == warmup then
        io.write("start\n")
        io.flush()
    elseif frame == warmup + frames then
        io.write("end\n")
        io.flush()
        io.read("*a")
        love.event.quit()
    end
end
