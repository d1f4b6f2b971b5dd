#!/usr/bin/env python3
"""Writes assets/Scenes/Kit.json: a playground for the template kit's controllers.

A ground, a player steered by the on-screen joystick (and turned by the finger's movement), an enemy with
health that hurts the player on contact, a spinning and a shuttling obstacle, a rolling ball, a car on four
wheel colliders, a chase camera that shakes when the player is hurt, a pool whose copies a launcher fires at
the enemy, title zones, and the first-person, third-person, mouse-look, orbit and cursor controllers. Arrow
keys (or WASD) drive the ball, the car and the walkers; the mouse turns the lookout; the right button orbits.

The stations stand in three columns of a grid that the chase camera, high above the player, frames whole on a
portrait screen (and so on a landscape one, which shows more at the sides); each carries a label naming the
controller it shows, and a legend lists the controls. The canvas keeps the whole portrait layout on screen
whatever its shape. Run from the project root."""
import json
import os
import sys

from draft import may_write

FONT = "Fonts/DejaVuSans.ttf"
next_id = [0]


def new_id():
    next_id[0] += 1
    return next_id[0]


def obj(name, components=(), children=(), position=(0, 0, 0), rotation=(0, 0, 0), scale=(1, 1, 1), tag=None,
        active=True, id=None):
    o = {"name": name, "transform": {"position": list(position), "rotation": list(rotation), "scale": list(scale)},
         "components": list(components), "children": list(children)}
    if tag: o["tag"] = tag
    if not active: o["active"] = False
    if id: o["id"] = id
    return o


def comp(type_, id=None, **fields):
    c = {"type": type_, "fields": fields}
    if id: c["id"] = id
    return c


def ref(id):
    return {"ref": id}


def asset(path):
    return {"asset": path}


def const(value):
    return {"useConstant": True, "constantValue": value}


def variable(path):
    return {"useConstant": False, "variable": asset(path)}


def shape(mesh, material):
    return [comp("MeshHolder", mesh=asset("Meshes/" + mesh)), comp("MeshRenderer", material=asset("Materials/" + material))]


def rect(anchor, pos, size, pivot=(0.5, 0.5)):
    return comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor), pivot=list(pivot),
                anchoredPosition=list(pos), sizeDelta=list(size))


def label(name, value, y, active=False, color=(1, 1, 1, 1)):
    return obj(name, [rect((0.5, 1), (0, y), (900, 120)),
                      comp("Text", text=value, font=FONT, fontSize=72, alignment="MiddleCenter", color=list(color))],
               active=active)


INK = [0.16, 0.13, 0.25, 1]


def station_label(target, value, offset=(0, 0, -0.8), pivot=(0.5, 1)):
    """A label hung from a point fixed to its station's object (`offset` in world units: towards the camera
    is lower on screen), so it keeps its place by the object on every screen; its box is about as wide as its
    text."""
    return obj("Label " + value, [rect((0, 0), (0, 0), (16 * len(value) + 16, 40), pivot=pivot),
                                  comp("WorldLabel", target=ref(target), offset=list(offset)),
                                  comp("Text", text=value, font=FONT, fontSize=28, alignment="MiddleCenter",
                                       color=INK)])


LEGEND = ("Joystick (bottom left): walks the player, which faces the drag",
          "Arrow keys or WASD: the ball, the car and both walkers",
          "Space: the walker hops, the car brakes",
          "Mouse: turns the lookout; Left Shift: the lookout fires",
          "Right mouse button held: orbits the rig; wheel: zooms it",
          "Left click: the ball hops",
          "The camera follows the player and shakes when it is hurt")
LINE = 38
TITLE_BAND = 150
LEGEND_HEIGHT = 28 + LINE * len(LEGEND)


def legend():
    """The controls, under the title band; the stations stand below it, the joystick at the bottom left."""
    lines = [obj("Line%d" % i, [rect((0, 1), (28, -14 - LINE * i), (1000, LINE), pivot=(0, 1)),
                                comp("Text", text=line, font=FONT, fontSize=30, alignment="MiddleLeft",
                                     color=[1, 1, 1, 1])]) for i, line in enumerate(LEGEND)]
    return obj("Legend", [rect((0.5, 1), (0, -TITLE_BAND), (1080, LEGEND_HEIGHT), pivot=(0.5, 1)),
                          comp("Image", color=INK[:3] + [0.6])], lines)


def zone(name, position, size, **flags):
    return obj(name, [comp("BoxCollider", size=list(size), isTrigger=True), comp("TriggerContoller", **flags)],
               position=position)


def wheel(name, position, wheel_id, mesh_id):
    collider = obj(name, [comp("WheelCollider", id=wheel_id, radius=0.35, suspensionDistance=0.25,
                               suspensionSpring=20000, suspensionDamper=2500)], position=position)
    shown = obj(name + "Mesh", shape("Sphere", "Candy"), position=position, scale=(0.7, 0.7, 0.7), id=mesh_id)
    return [collider, shown]


# The player starts at (0, 0.5, 0); the chase camera keeps this offset from it and this fixed look, a little
# above the player, so the grid sits between the legend and the joystick.
CHASE_OFFSET = (0, 16, -10)
CAMERA_START = (0, 16.5, -10)
CAMERA_ANGLES = (54, 0, 0)
ORBIT_PIVOT = (0, 0.8, -1.9)
ORBIT_DISTANCE = 1.6
ORBIT_START = (0, 0.8, -3.5)


def camera_over(player_z):
    return (CAMERA_START[0], CAMERA_START[1], CAMERA_START[2] + player_z)


def scene():
    movement, rotation, player, camera, shake, ball_body = (new_id() for _ in range(6))
    blade, shuttle_a, shuttle_b, handle, level = (new_id() for _ in range(5))
    enemy_id, spinner_id, shuttle_id, ball_id, car_id, launcher_id, walker_id, hiker_id, lookout_id, orbit_id = (
        new_id() for _ in range(10))
    wheels = {k: (new_id(), new_id()) for k in ("FL", "FR", "RL", "RR")}

    toolboxes = obj("Toolboxes", [comp("MMovement", id=movement), comp("MRotation", id=rotation)])
    on_loaded = obj("OnKitLoaded", [comp("GameEventListener", gameEvent=asset("Kit/Events/KitLoaded"), eventResponse=[
        {"target": ref(movement), "method": "InitializeInputManager"},
        {"target": ref(movement), "method": "InitializeJoystick"},
        {"target": ref(rotation), "method": "InitializeInputManager"},
        {"target": ref(rotation), "method": "InitializeJoystick"}])])

    # The launcher's label stands above it, clear of the enemy's.
    stations = [(player, "DemoMovement"), (enemy_id, "Enemy + DamageDealer"),
                (launcher_id, "PooledLauncher", (0, 0, 0.6), (0.5, 0)), (lookout_id, "MouseLook"), (spinner_id, "Obstacle: Rotation"), (shuttle_id, "Obstacle: Position"),
                (walker_id, "FpsMovement"), (hiker_id, "ThirdPersonMovement"), (ball_id, "BallController"),
                (car_id, "CarController", (0, 0, -1.8)), (orbit_id, "OrbitalCamera", (0, 0, -0.5))]
    labels = obj("Labels", [comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0])],
                 [station_label(*station) for station in stations])
    canvas = obj("Canvas", [
        comp("RectTransform"), comp("Canvas", screenMatchMode="Expand"), comp("CanvasRaycaster"), comp("EventSystem"),
        comp("InputManager", onFirstTouch=asset("Kit/Events/FirstTouch"), isJoystickEnabled=True)], [
        obj("Movement", [rect((0, 0), (150, 150), (300, 300), pivot=(0, 0)), comp("Image", color=[1, 1, 1, 0.25]),
                         comp("Joystick", handle=ref(handle))], [
            obj("Handle", [rect((0.5, 0.5), (0, 0), (120, 120)), comp("Image", color=[1, 1, 1, 0.6])], id=handle)]),
        obj("TitleBand", [comp("RectTransform", anchorMin=[0, 1], anchorMax=[1, 1], pivot=[0.5, 1],
                                sizeDelta=[0, TITLE_BAND]), comp("Image", color=INK[:3] + [0.75])]),
        obj("Titles", [rect((0.5, 1), (0, 0), (0, 0))], [
            # The walk zone's two titles: one in the band, one under the legend, over the ground beyond the
            # stations (the camera is at the enemy then).
            label("Text1", "THE KIT", -TITLE_BAND / 2), label("Text2", "WALK ON", -TITLE_BAND / 2),
            label("Text3", "MIND THE BLADE", -TITLE_BAND - LEGEND_HEIGHT - 70, color=INK)]),
        labels, legend()])
    ui = obj("UI", [], [obj("MainCanvas", [comp("RectTransform"), comp("Canvas", sortOrder=1)], [
        label("YouWon", "YOU WON", -900)])])

    main_camera = obj("Main Camera", [
        comp("Camera", fieldOfView=60),
        comp("VirtualCamera", amplitudeGain=0, frequencyGain=0, positionAmplitude=[0.3, 0.3, 0],
             rotationAmplitude=[1.5, 1.5, 0.5], frequency=2),
        comp("CameraShake"),
        comp("CameraShakeTrigger", id=shake, frequency=3, intensity=1, time=0.6),
        comp("Follower", target=ref(player), offset=list(CHASE_OFFSET), speed=0.2, lookTarget=False),
        comp("SphereCollider", radius=0.3), comp("Rigidbody", kinematic=True)],
        position=CAMERA_START, rotation=CAMERA_ANGLES, tag="MainCamera", id=camera)

    ground = obj("Ground", [comp("BoxCollider")] + shape("Cube", "Table"), position=(0, -0.5, 0), scale=(100, 1, 100))
    hero = obj("Player", [
        comp("Player", playerEvents={"onPlayerDead": asset("Kit/Events/PlayerDead"),
                                     "onPlayerAttack": asset("Kit/Events/PlayerAttack"),
                                     "onPlayerTakeDamage": asset("Kit/Events/PlayerTakeDamage")},
             forwardSpeed=const(4), rotationSpeed=const(6), HP=variable("Kit/Variables/PlayerHP")),
        comp("DemoMovement", movementType="moveWithJoystick", rotationType="rotateWithTouch", moveSpeed=4,
             rotateSpeed=6),
        comp("UnitHealth", resetHP=True, HP=asset("Kit/Variables/PlayerHP"), startingHP=const(10),
             damageEvent=[{"target": ref(shake), "method": "Shake"}]),
        comp("SphereCollider", radius=0.5), comp("Rigidbody", kinematic=True), comp("MeshDamage")]
        + shape("Sphere", "Candy"), position=(0, 0.5, 0), tag="Player", id=player)
    enemy = obj("Enemy", [
        comp("Enemy", enemyEvents={"onEnemyDead": asset("Kit/Events/EnemyDead"),
                                   "onEnemyAttack": asset("Kit/Events/EnemyAttack"),
                                   "onEnemyTakeDamage": asset("Kit/Events/EnemyTakeDamage")}),
        comp("UnitHealth", resetHP=True, HP=asset("Kit/Variables/EnemyHP"), startingHP=const(20)),
        comp("DamageDealer", damageAmount=const(4)), comp("BoxCollider")] + shape("Cube", "Gem"),
        [obj("Aura", [comp("BoxCollider", size=[2.2, 1.4, 2.2], isTrigger=True)])],
        position=(0, 0.75, 6), scale=(1.5, 1.5, 1.5), id=enemy_id)
    spinner = obj("Spinner", [comp("Obstacle", state="Rotation", speed=90, _child=ref(blade))], [
        obj("Blade", [comp("BoxCollider")] + shape("Cube", "Gem"), scale=(3, 0.3, 0.3), id=blade)],
        position=(-3, 0.4, 3.5), id=spinner_id)
    shuttle = obj("Shuttle", [comp("Obstacle", state="Position", speed=2, minP=ref(shuttle_a), maxP=ref(shuttle_b)),
                              comp("BoxCollider")] + shape("Cube", "Candy"), position=(3, 0.5, 3.5), id=shuttle_id)
    markers = [obj("ShuttleA", position=(3, 0.5, 2.5), id=shuttle_a),
               obj("ShuttleB", position=(3, 0.5, 4.5), id=shuttle_b)]
    ball = obj("Ball", [comp("SphereCollider"), comp("Rigidbody", id=ball_body, mass=1, angularDrag=0.5),
                        comp("BallController", rigid=ref(ball_body), speed=6)] + shape("Sphere", "Metal"),
               position=(-3, 0.5, -2.6), id=ball_id)
    car_parts = []
    for key, position in (("FL", (-0.8, -0.1, 1.1)), ("FR", (0.8, -0.1, 1.1)), ("RL", (-0.8, -0.1, -1.1)),
                          ("RR", (0.8, -0.1, -1.1))):
        car_parts += wheel("Wheel" + key, position, *wheels[key])

    def axle(left, right, **flags):
        return dict(leftWheel=ref(wheels[left][0]), rightWheel=ref(wheels[right][0]), leftWheelMesh=ref(wheels[left][1]),
                    rightWheelMesh=ref(wheels[right][1]), **flags)

    car = obj("Car", [comp("Rigidbody", mass=400, angularDrag=0.5), comp("BoxCollider", size=[1.4, 0.5, 3]),
                      comp("CarController", maxMotorTorque=300, maxSteeringAngle=30,
                           truck_Infos=[axle("FL", "FR", steering=True), axle("RL", "RR", motor=True)])]
              + shape("Cube", "Table"), [obj("Body", shape("Cube", "Candy"), scale=(1.4, 0.5, 3))],
              position=(3, 0.8, -2.8), id=car_id)
    car["children"] += car_parts
    car["components"] = [c for c in car["components"] if c["type"] not in ("MeshHolder", "MeshRenderer")]
    pool = obj("Pool", [comp("ObjectPooler", itemsToPool=[
        {"objectToPool": asset("Kit/Projectile"), "amountToPool": 6, "shouldExpand": False}])])
    launcher = obj("Launcher", [comp("PooledLauncher", tag="Projectile", interval=0.5, speed=12, lifetime=1.5)]
                   + shape("Cube", "Tin"), scale=(0.5, 0.5, 0.9),
                   position=(3, 0.75, 6), rotation=(0, -90, 0), id=launcher_id)
    walker = obj("Walker", [comp("CapsuleCollider", radius=0.4, height=1.6),
                            comp("Rigidbody", mass=70, freezeRotation=True), comp("FpsMovement", speed=3)]
                 + shape("Cube", "Candy"), position=(-3, 1, 0), scale=(0.8, 1.6, 0.8), id=walker_id)
    hiker = obj("Hiker", [comp("Rigidbody", mass=70, freezeRotation=True, useGravity=False),
                          comp("ThirdPersonMovement", mainCamera=ref(camera), speed=3,
                               WalkingAnim=asset("Kit/Clips/Walk"), IdleAnim=asset("Kit/Clips/Idle"))],
                [obj("Body", [comp("Animation", clips=[asset("Kit/Clips/Idle"), asset("Kit/Clips/Walk")],
                                   playAutomatically=False)] + shape("Cube", "Gem"), scale=(0.6, 1.2, 0.6))],
                position=(3, 0.6, 0), id=hiker_id)
    lookout = obj("Lookout", [comp("MouseLook", axes="MouseX", sensitivityX=5)] + shape("Cube", "Gem"),
                  position=(-3, 1, 6.5), scale=(0.6, 0.6, 1.6), id=lookout_id)
    # The rig circles its pivot (found by the name "Center_Camera") at its distance, pointing at it.
    orbit = obj("OrbitRig", [comp("OrbitalCamera", distance=ORBIT_DISTANCE, SmoothSpeed=0.3)]
                + shape("Cube", "Gem"), position=ORBIT_START, scale=(0.4, 0.4, 0.8), id=orbit_id)
    pivot = obj("Center_Camera", position=ORBIT_PIVOT)
    # The zones meet the camera, so they stand where it is when the player is at 0 (the title), at the enemy
    # (6) and far beyond it (27).
    zones = [zone("TitleZone", camera_over(0), (6, 4, 6), Trigger_Text1=True),
             zone("WalkZone", camera_over(6), (6, 4, 2), Trigger_Text2=True, Trigger_Text3=True),
             zone("EndZone", camera_over(27), (6, 4, 2), Trigger_Text4_End=True)]

    kit_level = obj("KitLevel", [comp("Level", id=level, levelEvents={"onLevelLoad": asset("Kit/Events/KitLoaded")})],
                    [ground, hero, enemy, spinner, shuttle] + markers + [ball, car, launcher, walker, hiker,
                                                                          lookout, pivot] + zones)
    sun = obj("Sun", [comp("Light", color=[1, 0.96, 0.9], intensity=0.9, ambient=[0.38, 0.36, 0.45])],
              rotation=(50, -30, 0))
    cursor = obj("Cursor", [comp("CursorAdministration", Visibility=True, Locked=False)])
    # The managers, toolboxes and pool are singletons kept across loads with their whole root object, so each
    # stands at the root; so does the canvas that holds the input manager.
    return {"scene": "Kit", "objects": [obj("Managers", [comp("GameManager")]), toolboxes, pool, on_loaded,
                                         main_camera, orbit, sun, cursor, canvas, ui, kit_level]}


if __name__ == "__main__":
    if not may_write("assets/Scenes/Kit.json", "the kit's playground", os.path.exists("assets/Scenes/Kit.json")):
        sys.exit(1)
    with open("assets/Scenes/Kit.json", "w") as out:
        json.dump(scene(), out, indent=1)
        out.write("\n")
