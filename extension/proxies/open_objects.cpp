/*
 * Lets modules reach the entities of the active space by id or by index, and measure or move
 * single texts. Each call runs its body through runOnUiThread, resolves the space with proxyTarget
 * and leaves the caller's output as it was when there is none. Both open functions end in
 * openEntity, whose write mark on the entity stays until the proxy's close() writes back.
 */
#include "tarvex_db.h"

#include "drawing_data.h"
#include "entity_to_proxy.h"
#include "object.h"
#include "proxy_context.h"
#include "text.h"

namespace {

// Opening one entity of the active space: null while it is open for write,
// else a proxy (null for classes without one), marked when opened for write.
void openEntity(TvDbObject*& object, mmObject& entity, int mode, const DrawingData& drawing)
{
    // Tested before mode is looked at, so opening for read is refused too while a write is
    // pending.
    if (entity.openMode == 1) {
        object = nullptr;
        return;
    }
    std::unique_ptr<TvDbObject> proxy = entityToProxy(entity, mode, drawing);
    // Without a proxy there is no close() to clear the mark, so the entity stays unmarked.
    if (proxy && mode == 1)
        entity.openMode = 1;
    object = proxy.release();
}

} // namespace

void tvdbOpenObject(TvDbObject*& object, std::int32_t id, int mode)
{
    runOnUiThread([&] {
        ProxyTarget target;
        if (!proxyTarget(target))
            return;
        // An unknown id leaves object untouched, unlike the refusal in openEntity, which sets it
        // to null.
        if (mmObject* entity = FindEntity(*target.space, id))
            openEntity(object, *entity, mode, *target.drawing);
    });
}

void tvdbOpenObjectByIndex(TvDbObject*& object, int index, int mode)
{
    runOnUiThread([&] {
        ProxyTarget target;
        if (!proxyTarget(target))
            return;
        const EntityList& entities = target.space->entities;
        // With 3 entities the valid indices are 0 to 2; an empty slot leaves object untouched.
        if (index < 0 || static_cast<std::size_t>(index) >= entities.size() || !entities[index])
            return;
        openEntity(object, *entities[index], mode, *target.drawing);
    });
}

void GetNumObjects(int& count)
{
    runOnUiThread([&] {
        ProxyTarget target;
        if (proxyTarget(target))
            count = static_cast<int>(target.space->entities.size());
    });
}

void GetObjectIndex(std::int32_t id, int& index)
{
    runOnUiThread([&] {
        ProxyTarget target;
        if (proxyTarget(target))
            index = target.space->indexOfEntity(id);
    });
}

void getTextLength(std::int32_t id, double& length)
{
    runOnUiThread([&] {
        ProxyTarget target;
        if (!proxyTarget(target))
            return;
        mmObject* entity = FindEntity(*target.space, id);
        // -1.0 tells a missing entity or one of another type from a text of length 0.
        length = entity != nullptr && entity->typeCode == EntityTypeText
                     ? static_cast<mmText*>(entity)->textLength
                     : -1.0;
    });
}

void updateTextPos(std::int32_t id, double x, double y)
{
    runOnUiThread([&] {
        ProxyTarget target;
        if (!proxyTarget(target))
            return;
        mmObject* entity = FindEntity(*target.space, id);
        if (entity == nullptr || entity->typeCode != EntityTypeText)
            return;
        auto* text = static_cast<mmText*>(entity);
        text->setPosition(x, y);
        text->updateExtent();
    });
}
