# The sprite workload (bench/peers/README.md) for Godot 3: SPRITES sprites over 20 separate 64 x 64
# pictures, sampled smoothly, moving, fading and scaling on a fixed step of 1/30 s. After WARMUP frames it
# prints "start", after FRAMES more "end", then sleeps until it is ended.
extends Node2D

var count = int(OS.get_environment("SPRITES")) if OS.has_environment("SPRITES") else 300
var warmup = int(OS.get_environment("WARMUP")) if OS.has_environment("WARMUP") else 30
var frames = int(OS.get_environment("FRAMES")) if OS.has_environment("FRAMES") else 300
var sprites = []
var base = []
var frame = 0

func _ready():
	Engine.target_fps = 0
	var pictures = []
	for t in range(20):
		var image = Image.new()
		image.create(64, 64, false, Image.FORMAT_RGBA8)
		image.fill(Color8(40 + t * 10, 230 - t * 9, (t * 67) % 256, 255))
		var texture = ImageTexture.new()
		texture.create_from_image(image, Texture.FLAG_FILTER)
		pictures.append(texture)
	for i in range(count):
		var sprite = Sprite.new()
		sprite.texture = pictures[i % 20]
		base.append(Vector2(40 + (i * 7919) % 841, 640 - (40 + (i * 104729) % 561)))
		sprite.position = base[i]
		add_child(sprite)
		sprites.append(sprite)

func _process(_delta):
	var t = frame / 30.0
	var m = fmod(t, 2.0)
	var dx = 40.0 * (m if m <= 1.0 else 2.0 - m)
	var p = fmod(t, 1.5)
	var k = p / 0.75 if p < 0.75 else 1.0 - (p - 0.75) / 0.75
	var colour = Color(1, 1, 1, (255.0 - 178.0 * k) / 255.0)
	var scale = Vector2(1.0 + 0.2 * k, 1.0 + 0.2 * k)
	for i in range(count):
		var sprite = sprites[i]
		sprite.position = Vector2(base[i].x + dx, base[i].y)
		sprite.modulate = colour
		sprite.scale = scale
	frame += 1
	if frame == warmup:
		print("start")
	elif frame == warmup + frames:
		print("end")
		OS.delay_msec(60000)
		get_tree().quit()
