#!/usr/bin/env python3
"""Writes assets/Scenes/Kit.json: a playground for the template kit's controllers.

A ground, a player steered by the on-screen joystick (and turned by the finger's movement), an enemy with
health that hurts the player on contact, a spinning and a shuttling obstacle, a rolling ball, a car on four
wheel colliders, a chase camera that shakes when the player is hurt, a pool whose copies a launcher fires at
the enemy, title zones, and the first-person, third-person, mouse-look, orbit and cursor controllers. Arrow
keys (or WASD) drive the ball, the car and the walkers; the mouse turns the lookout; the right button orbits.
Run from the project root."""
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
    return [comp("MeshFilter", mesh=asset("Meshes/" + mesh)), comp("MeshRenderer", material=asset("Materials/" + material))]


def rect(anchor, pos, size, pivot=(0.5, 0.5)):
    return comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor), pivot=list(pivot),
                anchoredPosition=list(pos), sizeDelta=list(size))


def label(name, value, y, active=False):
    return obj(name, [rect((0.5, 1), (0, y), (900, 120)),
                      comp("Text", text=value, font=FONT, fontSize=72, alignment="MiddleCenter", color=[1, 1, 1, 1])],
               active=active)


def zone(name, position, size, **flags):
    return obj(name, [comp("BoxCollider", size=list(size), isTrigger=True), comp("TriggerContoller", **flags)],
               position=position)


def wheel(name, position, wheel_id, mesh_id):
    collider = obj(name, [comp("WheelCollider", id=wheel_id, radius=0.35, suspensionDistance=0.25,
                               suspensionSpring=20000, suspensionDamper=2500)], position=position)
    shown = obj(name + "Mesh", shape("Sphere", "Candy"), position=position, scale=(0.7, 0.7, 0.7), id=mesh_id)
    return [collider, shown]


def scene():
    movement, rotation, player, camera, shake, ball_body = (new_id() for _ in range(6))
    blade, shuttle_a, shuttle_b, handle, level = (new_id() for _ in range(5))
    wheels = {k: (new_id(), new_id()) for k in ("FL", "FR", "RL", "RR")}

    toolboxes = obj("Toolboxes", [comp("MMovement", id=movement), comp("MRotation", id=rotation)])
    on_loaded = obj("OnKitLoaded", [comp("GameEventListener", gameEvent=asset("Kit/Events/KitLoaded"), eventResponse=[
        {"target": ref(movement), "method": "InitializeInputManager"},
        {"target": ref(movement), "method": "InitializeJoystick"},
        {"target": ref(rotation), "method": "InitializeInputManager"},
        {"target": ref(rotation), "method": "InitializeJoystick"}])])

    canvas = obj("Canvas", [
        comp("RectTransform"), comp("Canvas"), comp("CanvasRaycaster"), comp("EventSystem"),
        comp("InputManager", onFirstTouch=asset("Kit/Events/FirstTouch"), isJoystickEnabled=True)], [
        obj("Movement", [rect((0, 0), (150, 150), (300, 300), pivot=(0, 0)), comp("Image", color=[1, 1, 1, 0.25]),
                         comp("Joystick", handle=ref(handle))], [
            obj("Handle", [rect((0.5, 0.5), (0, 0), (120, 120)), comp("Image", color=[1, 1, 1, 0.6])], id=handle)]),
        obj("Titles", [rect((0.5, 1), (0, 0), (0, 0))], [
            label("Text1", "THE KIT", -120), label("Text2", "WALK ON", -240), label("Text3", "MIND THE BLADE", -360)])])
    ui = obj("UI", [], [obj("MainCanvas", [comp("RectTransform"), comp("Canvas", sortOrder=1)], [
        label("YouWon", "YOU WON", -900)])])

    main_camera = obj("Main Camera", [
        comp("Camera", fieldOfView=60),
        comp("VirtualCamera", amplitudeGain=0, frequencyGain=0, positionAmplitude=[0.3, 0.3, 0],
             rotationAmplitude=[1.5, 1.5, 0.5], frequency=2),
        comp("CameraShake"),
        comp("CameraShakeTrigger", id=shake, frequency=3, intensity=1, time=0.6),
        comp("Follower", target=ref(player), offset=[0, 5, -9], speed=0.2),
        comp("SphereCollider", radius=0.3), comp("Rigidbody", isKinematic=True)],
        position=(0, 5.5, -9), rotation=(25, 0, 0), tag="MainCamera", id=camera)

    ground = obj("Ground", [comp("BoxCollider")] + shape("Cube", "Table"), position=(0, -0.5, 0), scale=(40, 1, 40))
    hero = obj("Player", [
        comp("Player", playerEvents={"onPlayerDead": asset("Kit/Events/PlayerDead"),
                                     "onPlayerAttack": asset("Kit/Events/PlayerAttack"),
                                     "onPlayerTakeDamage": asset("Kit/Events/PlayerTakeDamage")},
             forwardSpeed=const(4), rotationSpeed=const(6), HP=variable("Kit/Variables/PlayerHP")),
        comp("DemoMovement", movementType="moveWithJoystick", rotationType="rotateWithTouch", moveSpeed=4,
             rotateSpeed=6),
        comp("UnitHealth", resetHP=True, HP=asset("Kit/Variables/PlayerHP"), startingHP=const(10),
             damageEvent=[{"target": ref(shake), "method": "Shake"}]),
        comp("SphereCollider", radius=0.5), comp("Rigidbody", isKinematic=True), comp("MeshDamage")]
        + shape("Sphere", "Candy"), position=(0, 0.5, 0), tag="Player", id=player)
    enemy = obj("Enemy", [
        comp("Enemy", enemyEvents={"onEnemyDead": asset("Kit/Events/EnemyDead"),
                                   "onEnemyAttack": asset("Kit/Events/EnemyAttack"),
                                   "onEnemyTakeDamage": asset("Kit/Events/EnemyTakeDamage")}),
        comp("UnitHealth", resetHP=True, HP=asset("Kit/Variables/EnemyHP"), startingHP=const(20)),
        comp("DamageDealer", damageAmount=const(4)), comp("BoxCollider")] + shape("Cube", "Gem"),
        [obj("Aura", [comp("BoxCollider", size=[2.2, 1.4, 2.2], isTrigger=True)])],
        position=(0, 0.75, 6), scale=(1.5, 1.5, 1.5))
    spinner = obj("Spinner", [comp("Obstacle", state="Rotation", speed=90, _child=ref(blade))], [
        obj("Blade", [comp("BoxCollider")] + shape("Cube", "Gem"), scale=(4, 0.3, 0.3), id=blade)],
        position=(-5, 0.4, 3))
    shuttle = obj("Shuttle", [comp("Obstacle", state="Position", speed=2, minP=ref(shuttle_a), maxP=ref(shuttle_b)),
                              comp("BoxCollider")] + shape("Cube", "Table"), position=(5, 0.5, 1))
    markers = [obj("ShuttleA", position=(5, 0.5, -2), id=shuttle_a), obj("ShuttleB", position=(5, 0.5, 4), id=shuttle_b)]
    ball = obj("Ball", [comp("SphereCollider"), comp("Rigidbody", id=ball_body, mass=1, angularDrag=0.5),
                        comp("BallController", rigid=ref(ball_body), speed=6)] + shape("Sphere", "Glass"),
               position=(-3, 0.5, -3))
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
              position=(8, 0.8, -6))
    car["children"] += car_parts
    car["components"] = [c for c in car["components"] if c["type"] not in ("MeshFilter", "MeshRenderer")]
    pool = obj("Pool", [comp("ObjectPooler", itemsToPool=[
        {"objectToPool": asset("Kit/Projectile"), "amountToPool": 6, "shouldExpand": False}])])
    launcher = obj("Launcher", [comp("PooledLauncher", tag="Projectile", interval=0.5, speed=12, lifetime=1.5)],
                   position=(4, 0.75, 6), rotation=(0, -90, 0))
    walker = obj("Walker", [comp("CapsuleCollider", radius=0.4, height=1.6),
                            comp("Rigidbody", mass=70, freezeRotation=True), comp("FpsMovement", speed=3)]
                 + shape("Cube", "Candy"), position=(-9, 1, -8), scale=(0.8, 1.6, 0.8))
    hiker = obj("Hiker", [comp("Rigidbody", mass=70, freezeRotation=True, useGravity=False),
                          comp("ThirdPersonMovement", mainCamera=ref(camera), speed=3,
                               WalkingAnim=asset("Kit/Clips/Walk"), IdleAnim=asset("Kit/Clips/Idle"))],
                [obj("Body", [comp("Animation", clips=[asset("Kit/Clips/Idle"), asset("Kit/Clips/Walk")],
                                   playAutomatically=False)] + shape("Cube", "Gem"), scale=(0.6, 1.2, 0.6))],
                position=(-9, 0.6, 0))
    lookout = obj("Lookout", [comp("MouseLook", axes="MouseX", sensitivityX=5)] + shape("Cube", "Gem"),
                  position=(-9, 1, 7), scale=(0.6, 0.6, 1.6))
    orbit = obj("OrbitRig", [comp("OrbitalCamera", distance=6, SmoothSpeed=0.3)], position=(0, 3, -12))
    zones = [zone("TitleZone", (0, 5.5, -9), (6, 4, 6), Trigger_Text1=True),
             zone("WalkZone", (0, 5.5, -3), (6, 4, 2), Trigger_Text2=True, Trigger_Text3=True),
             zone("EndZone", (0, 5.5, 18), (6, 4, 2), Trigger_Text4_End=True)]

    kit_level = obj("KitLevel", [comp("Level", id=level, levelEvents={"onLevelLoad": asset("Kit/Events/KitLoaded")})],
                    [ground, hero, enemy, spinner, shuttle] + markers + [ball, car, launcher, walker, hiker,
                                                                          lookout] + zones)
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
