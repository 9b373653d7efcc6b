-- The sprite workload for LÖVE 11: a 960 x 640 window without vsync, nothing but graphics.
function love.conf(t)
    t.window.title = "sprite workload"
    t.window.width = 960
    t.window.height = 640
    t.window.vsync = 0
    t.modules.audio = false
    t.modules.sound = false
    t.modules.joystick = false
    t.modules.physics = false
end
