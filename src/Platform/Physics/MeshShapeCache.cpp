#include "Platform/Physics/MeshShapeCache.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>

#include <btBulletCollisionCommon.h>

#include "Platform/Physics/BulletConvert.h"

namespace Engine {
namespace {

// Generous for a level's colliders, small beside its meshes: about 36 bytes of key per triangle.
constexpr size_t TriangleBudget = 400'000;
constexpr size_t EntryBudget = 64;

// Bullet's triangle shape only points at its triangles and its tree; this one keeps both with it.
struct TriangleStore {
    std::unique_ptr<btTriangleMesh> triangles;
};
class OwnedTriangleMeshShape : private TriangleStore, public btBvhTriangleMeshShape {
public:
    explicit OwnedTriangleMeshShape(std::unique_ptr<btTriangleMesh> mesh)
        : TriangleStore{std::move(mesh)}, btBvhTriangleMeshShape(triangles.get(), true) {
        // Shapes sharing these triangles read their bounds instead of walking every triangle again.
        triangles->setPremadeAabb(getLocalAabbMin(), getLocalAabbMax());
    }
};

// A collider's own shape over a kept one's triangles and tree: the same kind of shape, so collisions and
// rays treat it exactly as a freshly built one.
class SharedTriangleMeshShape : public btBvhTriangleMeshShape {
public:
    explicit SharedTriangleMeshShape(std::shared_ptr<OwnedTriangleMeshShape> kept)
        : btBvhTriangleMeshShape(kept->getMeshInterface(), true, false), _kept(std::move(kept)) {
        setOptimizedBvh(_kept->getOptimizedBvh());
    }

private:
    std::shared_ptr<OwnedTriangleMeshShape> _kept;
};

struct Entry {
    bool hull = false;
    float margin = 0;
    uint64_t hash = 0;
    std::vector<MeshShapeCache::Triangle> triangles;
    std::shared_ptr<OwnedTriangleMeshShape> mesh;
    std::vector<btVector3> hullPoints;
    uint64_t lastUse = 0;
};

struct Cache {
    std::vector<Entry> entries;
    uint64_t uses = 0;
};

Cache& Kept() {
    static Cache cache;
    return cache;
}

// Over the exact bits; a match is confirmed by comparing the triangles themselves, so only speed matters here
// (the library's string hash runs many times faster than a CRC, which took half of a level load).
uint64_t Hash(const std::vector<MeshShapeCache::Triangle>& triangles) {
    return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(triangles.data()),
                                                          triangles.size() * sizeof(MeshShapeCache::Triangle)));
}

bool SameTriangles(const std::vector<MeshShapeCache::Triangle>& a, const std::vector<MeshShapeCache::Triangle>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0;
}

Entry* Find(bool hull, float margin, uint64_t hash, const std::vector<MeshShapeCache::Triangle>& triangles) {
    Cache& cache = Kept();
    for (Entry& entry : cache.entries)
        if (entry.hull == hull && entry.margin == margin && entry.hash == hash &&
            SameTriangles(entry.triangles, triangles)) {
            entry.lastUse = ++cache.uses;
            return &entry;
        }
    return nullptr;
}

Entry& Add(Entry entry) {
    Cache& cache = Kept();
    auto keptTriangles = [&] {
        size_t total = 0;
        for (const Entry& kept : cache.entries)
            total += kept.triangles.size();
        return total;
    };
    while (!cache.entries.empty() && (cache.entries.size() >= EntryBudget ||
                                      keptTriangles() + entry.triangles.size() > TriangleBudget)) {
        auto oldest = cache.entries.begin();
        for (auto it = cache.entries.begin(); it != cache.entries.end(); ++it)
            if (it->lastUse < oldest->lastUse) oldest = it;
        cache.entries.erase(oldest);
    }
    entry.lastUse = ++cache.uses;
    cache.entries.push_back(std::move(entry));
    return cache.entries.back();
}

} // namespace

std::unique_ptr<btCollisionShape> MeshShapeCache::TriangleMesh(const std::vector<Triangle>& triangles) {
    const uint64_t hash = Hash(triangles);
    Entry* entry = Find(false, 0, hash, triangles);
    if (!entry) {
        auto store = std::make_unique<btTriangleMesh>();
        for (const Triangle& triangle : triangles)
            store->addTriangle(Bullet::ToBt(triangle[0]), Bullet::ToBt(triangle[1]), Bullet::ToBt(triangle[2]));
        Entry built;
        built.hash = hash;
        built.mesh = std::make_shared<OwnedTriangleMeshShape>(std::move(store));
        if (triangles.size() > TriangleBudget) // too large to keep: the collider owns the only copy
            return std::make_unique<SharedTriangleMeshShape>(std::move(built.mesh));
        built.triangles = triangles;
        entry = &Add(std::move(built));
    }
    return std::make_unique<SharedTriangleMeshShape>(entry->mesh);
}

std::unique_ptr<btCollisionShape> MeshShapeCache::ConvexHull(const std::vector<Triangle>& triangles, float margin) {
    const uint64_t hash = Hash(triangles);
    Entry* entry = Find(true, margin, hash, triangles);
    std::vector<btVector3> points;
    if (entry) {
        points = entry->hullPoints;
    } else {
        btConvexHullShape hull;
        for (const Triangle& triangle : triangles)
            for (const Vec3& corner : triangle)
                hull.addPoint(Bullet::ToBt(corner), false);
        hull.recalcLocalAabb();
        hull.optimizeConvexHull();
        points.assign(hull.getUnscaledPoints(), hull.getUnscaledPoints() + hull.getNumPoints());
        if (triangles.size() <= TriangleBudget) {
            Entry built;
            built.hull = true;
            built.margin = margin;
            built.hash = hash;
            built.triangles = triangles;
            built.hullPoints = points;
            Add(std::move(built));
        }
    }
    auto shape = points.empty() ? std::make_unique<btConvexHullShape>()
                                : std::make_unique<btConvexHullShape>(&points[0].x(), static_cast<int>(points.size()),
                                                                      static_cast<int>(sizeof(btVector3)));
    shape->setMargin(margin);
    return shape;
}

void MeshShapeCache::Clear() {
    Kept().entries.clear();
}

size_t MeshShapeCache::KeptCount() {
    return Kept().entries.size();
}

} // namespace Engine
