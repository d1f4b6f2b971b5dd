#include "LevelTemplate.h"

#include <cmath>

#include "Gameplay/Candy/Shapes/CandyMeshes.h"
#include "Gameplay/Candy/Shapes/Dice.h"

namespace Velmora::LevelGen {

using Engine::Vec2;
using Json = nlohmann::ordered_json;

namespace {

// Where the candy's shadow falls, in the view's plane, and how far behind the candy's centre.
constexpr Vec2 ShadowOffset{0.42f, -0.5f};
constexpr float ShadowDepth = 0.6f;

Json Vector(float x, float y, float z) {
    auto round = [](float v) { return std::round(v * 10000.0f) / 10000.0f; };
    return Json::array({round(x), round(y), round(z)});
}

Json Asset(const std::string& path) {
    return {{"asset", path}};
}

Json Ref(int id) {
    return {{"ref", id}};
}

Json Call(int target, const char* method) {
    return {{"target", Ref(target)}, {"method", method}};
}

Json Call(int target, const char* method, const char* argument) {
    return {{"target", Ref(target)}, {"method", method}, {"argument", argument}};
}

class Builder {
public:
    int NextId() { return ++_last; }

    static Json Object(const std::string& name, int id, Json position = Vector(0, 0, 0),
                       Json rotation = Vector(0, 0, 0)) {
        Json object{{"name", name}, {"id", id}};
        object["transform"] = {{"position", position}, {"rotation", rotation}, {"scale", Vector(1, 1, 1)}};
        object["components"] = Json::array();
        object["children"] = Json::array();
        return object;
    }
    Json Component(const std::string& type, Json fields = Json::object()) {
        return Component(type, NextId(), std::move(fields));
    }
    static Json Component(const std::string& type, int id, Json fields) {
        Json component{{"type", type}, {"id", id}};
        if (!fields.empty()) component["fields"] = std::move(fields);
        return component;
    }
    Json Listener(const std::string& event, Json responses) {
        return Component("GameEventListener",
                         {{"gameEvent", Asset("Events/" + event)}, {"eventResponse", std::move(responses)}});
    }
    Json Visual(const std::string& mesh, const std::string& material, int holderId = 0) {
        return Json::array({Component("MeshHolder", holderId ? holderId : NextId(), {{"mesh", Asset(mesh)}}),
                            Component("MeshRenderer", {{"material", Asset(material)}})});
    }

private:
    int _last = 0;
};

Json Sparkle(Builder& b) {
    return b.Component("ParticleSystem", {{"burstCount", 6},
                                          {"emissionRate", 45},
                                          {"maxParticles", 96},
                                          {"lifetime", 0.45},
                                          {"speed", 1.4},
                                          {"spreadAngle", 180},
                                          {"gravity", 0.2},
                                          {"startSize", 0.14},
                                          {"endSize", 0},
                                          {"startColor", Json::array({1, 0.97, 0.7, 1})},
                                          {"endColor", Json::array({1, 0.75, 0.3, 0})},
                                          {"seed", 3}});
}

Json Burst(Builder& b, int count, float speed, float lifetime, float size, Json start, Json end, int seed) {
    return b.Component("ParticleSystem", {{"burstCount", count},
                                          {"emissionRate", 0},
                                          {"maxParticles", count},
                                          {"lifetime", lifetime},
                                          {"speed", speed},
                                          {"spreadAngle", 180},
                                          {"gravity", 0.6},
                                          {"startSize", size},
                                          {"endSize", 0},
                                          {"startColor", std::move(start)},
                                          {"endColor", std::move(end)},
                                          {"seed", seed}});
}

} // namespace

Json LevelTemplate::Make(const CandyLayout& layout, int index, const LevelMeshes& meshes, uint32_t seed) {
    Builder b;
    Dice dice(seed * 104729u + 17u);
    const int root = b.NextId();
    const int level = b.NextId(), stageController = b.NextId(), crack = b.NextId(), stageTasks = b.NextId(),
              kutu = b.NextId(), sceneInteract = b.NextId();
    const int candy = b.NextId(), disc = b.NextId(), outline = b.NextId(), outlineHolder = b.NextId(),
              sampler = b.NextId(), thin = b.NextId();
    const int pieces = b.NextId(), middle = b.NextId();
    const int needle = b.NextId(), holder = b.NextId(), model = b.NextId(), needleAnim = b.NextId(),
              body = b.NextId(), tip = b.NextId(), sparkle = b.NextId();
    const int effects = b.NextId(), midStage = b.NextId(), complete = b.NextId();
    const int catcher = b.NextId();
    const int discShadow = b.NextId(), middleShadow = b.NextId();

    // The candy: the intact disc with the stamped outline and the thin collider along it.
    Json discObject = Builder::Object("Disc", disc);
    discObject["components"] = b.Visual(meshes.disc, "Materials/Caramel");
    discObject["components"].push_back(b.Component("MeshCollider", {{"sharedMesh", Asset(meshes.disc)}}));
    Json outlineObject = Builder::Object("Outline", outline);
    outlineObject["components"] = b.Visual(meshes.outline, "Materials/Stamp", outlineHolder);
    outlineObject["components"].push_back(
        Builder::Component("test", sampler, {{"meshFilter", Ref(outlineHolder)}}));
    const int lickedOutline = b.NextId();
    outlineObject["components"].push_back(Builder::Component(
        "LickedOutline", lickedOutline,
        {{"sampler", Ref(sampler)}, {"lickedColor", Json::array({1, 0.96, 0.78, 1})}}));
    Json thinObject = Builder::Object("Thin", thin);
    thinObject["tag"] = "thin";
    thinObject["components"].push_back(b.Component("MeshCollider", {{"sharedMesh", Asset(meshes.thin)}}));
    // A finger that slides off the disc still steers the needle: its ray meets this instead of nothing. It
    // belongs to the disc, so it leaves with it and never stands in front of the pieces.
    Json catcherObject = Builder::Object("TouchCatcher", catcher, Vector(0, 0, TouchCatcherZ));
    catcherObject["components"].push_back(b.Component(
        "BoxCollider", {{"size", Vector(TouchCatcherSize, TouchCatcherSize, 0.01f)}}));
    // Its shadow on the tin's floor, cast towards the lower right (the view's, so x is mirrored here); it
    // slides back with the disc and goes behind the floor. The floor is at 0.9 behind the candy; the shadow
    // keeps well clear of it so the depth buffer keeps them apart.
    Json shadowObject =
        Builder::Object("Shadow", discShadow, Vector(-ShadowOffset.x, ShadowOffset.y, -ShadowDepth));
    shadowObject["transform"]["scale"] = Vector(2.4f, 2.4f, 1);
    shadowObject["components"] = b.Visual(meshes.shadow, "Materials/CandyShadow");
    discObject["children"] = Json::array({outlineObject, thinObject, shadowObject, catcherObject});
    Json candyObject = Builder::Object("Candy", candy, Vector(0, 0, 0), Vector(0, 180, 0));
    candyObject["children"].push_back(discObject);

    // The pieces: the shape in the middle and the ring around it, each piece centred on itself so that
    // it turns about its own middle when it falls.
    // Each carries its share of the stamped groove, which the disc's groove colours while the disc shows.
    Json piecesObject = Builder::Object("Pieces", pieces, Vector(0, 0, 0), Vector(0, 180, 0));
    Json grooveHolders = Json::array();
    auto groove = [&](const std::string& mesh) {
        const int holder = b.NextId();
        grooveHolders.push_back(Ref(holder));
        Json grooveObject = Builder::Object("Groove", b.NextId());
        grooveObject["components"] = b.Visual(mesh, "Materials/Stamp", holder);
        return grooveObject;
    };
    Json shownOnceSettled = Json::array({Ref(middle)});
    Json middleObject = Builder::Object("Middle", middle);
    middleObject["components"] = b.Visual(meshes.middle, "Materials/CaramelPiece");
    middleObject["components"].push_back(
        b.Component("MeshCollider", {{"sharedMesh", Asset(meshes.middleFace)}}));
    middleObject["children"].push_back(groove(meshes.middleGroove));
    // The prize's own shadow: its face's shape, flat and dark, where the disc's shadow was. A sibling rather
    // than a child, so that it stays on the floor while the middle turns at the end.
    Json middleShadowObject =
        Builder::Object("MiddleShadow", middleShadow, Vector(-ShadowOffset.x, ShadowOffset.y, -ShadowDepth));
    middleShadowObject["components"] = b.Visual(meshes.middleFace, "Materials/PieceShadow");
    piecesObject["children"].push_back(middleShadowObject);
    piecesObject["children"].push_back(middleObject);
    for (size_t i = 0; i < layout.pieces.size(); ++i) {
        const Vec2 centre = Centroid(layout.pieces[i]);
        const Vec2 local = CandyMeshes::ToLocal(centre);
        const int pieceId = b.NextId();
        shownOnceSettled.push_back(Ref(pieceId));
        Json piece = Builder::Object("Piece" + std::to_string(i + 1), pieceId, Vector(local.x, local.y, 0));
        piece["tag"] = "Piece";
        piece["components"] = b.Visual(meshes.pieces[i], "Materials/CaramelPiece");
        piece["components"].push_back(
            b.Component("MeshCollider", {{"sharedMesh", Asset(meshes.pieces[i])}, {"convex", true}}));
        piece["components"].push_back(b.Component("Rigidbody", {{"mass", 0.5}, {"kinematic", true}}));
        piece["components"].push_back(b.Component("Piece"));
        // Off the candy towards the player and outwards, turning, before gravity takes it down.
        const Vec2 outward = centre.Normalized();
        piece["components"].push_back(b.Component(
            "PieceTumble",
            {{"launch", Vector(outward.x * 1.4f, outward.y * 1.4f + 1.6f, -2.2f)},
             {"spin", Vector(dice.Between(-360, 360), dice.Between(-360, 360), dice.Between(-180, 180))}}));
        if (!meshes.grooves[i].empty()) piece["children"].push_back(groove(meshes.grooves[i]));
        piecesObject["children"].push_back(piece);
    }
    piecesObject["components"].push_back(
        b.Component("PieceGrooves", {{"outline", Ref(lickedOutline)}, {"grooves", std::move(grooveHolders)}}));
    piecesObject["components"].push_back(b.Component(
        "ShownOnceTheShakeSettles", {{"stageTasks", Ref(stageTasks)}, {"objects", std::move(shownOnceSettled)}}));

    // The needle: the holder's child model flies from its authored pose to the resting pose when the stage
    // is set; the licking wiggle turns the body about the point, so the tip stays put.
    Json bodyObject = Builder::Object("Body", body);
    bodyObject["components"] = b.Visual(meshes.needle, "Materials/Metal");
    Json sparkleObject = Builder::Object("Sparkle", sparkle);
    sparkleObject["active"] = false;
    sparkleObject["components"].push_back(Sparkle(b));
    Json tipObject = Builder::Object("Tip", tip);
    tipObject["children"].push_back(sparkleObject);
    Json modelObject =
        Builder::Object("Model", model, Vector(1.8f, -3.0f, NeedleTipZ - 1.5f), Vector(285, 290, 0));
    Json animation = Builder::Component("Animation", needleAnim, {{"clip", Asset("Animations/NeedleLick")}});
    animation["enabled"] = false;
    modelObject["components"].push_back(animation);
    modelObject["children"] = Json::array({bodyObject, tipObject});
    Json holderObject = Builder::Object("Holder", holder);
    holderObject["children"].push_back(modelObject);
    Json needleObject = Builder::Object("Needle", needle, Vector(0.8f, -1.2f, -2.62f));
    needleObject["children"].push_back(holderObject);

    // Effects in front of the candy.
    Json midStageObject = Builder::Object("MidStageParticle", midStage, Vector(0, 0, -0.6f));
    midStageObject["active"] = false;
    midStageObject["components"].push_back(
        Burst(b, 90, 3.5f, 1.0f, 0.22f, Json::array({1, 0.85, 0.45, 1}), Json::array({1, 0.55, 0.15, 0}), 5));
    Json completeObject = Builder::Object("CompleteParticle", complete, Vector(0, 0, -0.8f));
    completeObject["active"] = false;
    completeObject["components"].push_back(
        Burst(b, 160, 5.0f, 1.6f, 0.26f, Json::array({1, 0.5, 0.75, 1}), Json::array({1, 0.95, 0.4, 0}), 9));
    Json effectsObject = Builder::Object("Effects", effects);
    effectsObject["components"].push_back(
        Builder::Component("GameSceneInteract", sceneInteract,
                           {{"midStageParticle", Ref(midStage)}, {"completeParticle", Ref(complete)}}));
    effectsObject["children"] = Json::array({midStageObject, completeObject});

    // The root: the level, the candy controller and the stage flow, wired to the events.
    Json rootObject = Builder::Object("Level" + std::to_string(index), root);
    Json& components = rootObject["components"];
    components.push_back(Builder::Component("Level", level,
                                            {{"levelEvents",
                                              {{"onLevelLoad", Asset("Events/LevelLoad")},
                                               {"onLevelUnload", Asset("Events/LevelUnload")},
                                               {"onLevelStart", Asset("Events/LevelStart")},
                                               {"onLevelSuccess", Asset("Events/LevelSuccess")},
                                               {"onLevelFail", Asset("Events/LevelFail")}}}}));
    components.push_back(b.Listener("FirstTouch", Json::array({Call(level, "OnFirstTouch")})));
    components.push_back(b.Component("LevelDebugKeys"));
    components.push_back(Builder::Component("StageController", stageController, {{"progress", "lick"}}));
    components.push_back(Builder::Component("Crack", crack,
                                            {{"onLickComplete", Asset("Events/LickComplete")},
                                             {"onCrackComplete", Asset("Events/CrackComplete")},
                                             {"stageController", Ref(stageController)},
                                             {"test", Ref(sampler)},
                                             {"lickRoot", Ref(candy)},
                                             {"needle", Ref(needle)},
                                             {"needleTip", Ref(tip)},
                                             {"piecesRoot", Ref(pieces)},
                                             {"sparkle", Ref(sparkle)},
                                             {"needleAnim", Ref(needleAnim)},
                                             {"animPos", Vector(0, NeedleTipAbove, NeedleTipZ)},
                                             {"animRot", Vector(320, 330, 0)}}));
    // Observers of the candy: the level's progress and each crack for the menus and the feedback, the
    // needle's speed for the lick sound, and the lead that keeps the needle's point where the finger put it.
    components.push_back(b.Component("CandyProgress", {{"crack", Ref(crack)},
                                                       {"onProgressChange", Asset("Events/LevelProgress")},
                                                       {"onPieceCracked", Asset("Events/PieceCracked")}}));
    components.push_back(
        b.Component("NeedleSpeedMeter", {{"needle", Ref(needle)}, {"speed", Asset("Variables/NeedleSpeed")}}));
    components.push_back(b.Component("NeedleLead", {{"crack", Ref(crack)}, {"holder", Ref(holder)}}));
    components.push_back(Builder::Component(
        "StageTaskController", stageTasks,
        {{"crack", Ref(crack)}, {"middlePiece", Ref(middle)}, {"firstStageObjs", Json::array({Ref(disc)})}}));
    components.push_back(Builder::Component("kutu", kutu, {{"stageSet", Asset("Events/StageSet")}}));
    // The needle flies in while the level is presented, so it is ready by the first touch.
    components.push_back(b.Listener("LevelLoad", Json::array({Call(kutu, "Stage")})));
    components.push_back(b.Listener("StageSet", Json::array({Call(crack, "StageSet")})));
    components.push_back(b.Listener(
        "LickComplete",
        Json::array({Call(stageController, "SetProgress", "crack"), Call(stageTasks, "DisableObjects"),
                     Call(crack, "SetMidLevel"), Call(sceneInteract, "SetMidStage")})));
    components.push_back(b.Listener(
        "CrackComplete", Json::array({Call(sceneInteract, "SetComplete"), Call(stageTasks, "SetComplete"),
                                      Call(stageController, "SetProgress", "end")})));
    rootObject["children"] = Json::array({candyObject, piecesObject, needleObject, effectsObject});
    return Json{{"template", rootObject}};
}

} // namespace Velmora::LevelGen
