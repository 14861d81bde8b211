/*
 * Attaches named, typed values to entities on behalf of modules. Each exported function first
 * builds a complete record from its arguments, then one of two helpers appends it on the UI
 * thread: by object id for entities in the active space, or by list position for graphics still
 * pending. Records are appended without looking for an equal name, so adding the same name twice
 * leaves two records. If the drawing or the entity isn't found, the record is dropped.
 */
#include "tarvex_db.h"

#include "drawing_data.h"
#include "fixed_text.h"
#include "object.h"
#include "proxy_context.h"

namespace {

ObjectExtData makeRecord(int kind, const wchar_t* name, bool flag)
{
    // Copies the name, so the record doesn't depend on the caller's buffer; a null name becomes
    // empty. The value member that belongs to kind is left for the caller to fill.
    ObjectExtData record;
    record.kind = kind;
    record.name = readText(name);
    record.flag = flag;
    return record;
}

// Appends to the entity with the object id in the active space.
void appendById(int id, ObjectExtData record)
{
    runOnUiThread([&] {
        ProxyTarget target;
        if (!proxyTarget(target))
            return;
        // Pending graphics are not in the space, which is why they have the separate route through
        // appendPending.
        if (mmObject* entity = FindEntity(*target.space, id))
            entity->extData.push_back(std::move(record));
    });
}

// Appends to the entity at the position of the pending graphics list.
void appendPending(int index, ObjectExtData record)
{
    runOnUiThread([&] {
        ProxyTarget target;
        if (!proxyTarget(target))
            return;
        EntityList& pending = target.drawing->pendingModuleGraphics;
        // The position counts from 0 in the order the graphics were added, so the third one has
        // index 2. The sign is tested before the cast, which would turn -1 into a huge number.
        if (index < 0 || static_cast<std::size_t>(index) >= pending.size() || !pending[index])
            return;
        pending[index]->extData.push_back(std::move(record));
    });
}

ObjectExtData intRecord(const wchar_t* name, int value, bool flag)
{
    ObjectExtData record = makeRecord(ObjectExtData::Int, name, flag);
    record.intValue = value;
    return record;
}

ObjectExtData longRecord(const wchar_t* name, long long value, bool flag)
{
    ObjectExtData record = makeRecord(ObjectExtData::Long, name, flag);
    record.longValue = value;
    return record;
}

ObjectExtData doubleRecord(const wchar_t* name, double value, bool flag)
{
    ObjectExtData record = makeRecord(ObjectExtData::Double, name, flag);
    record.doubleValue = value;
    return record;
}

ObjectExtData stringRecord(const wchar_t* name, const wchar_t* value, bool flag)
{
    ObjectExtData record = makeRecord(ObjectExtData::String, name, flag);
    record.stringValue = readText(value);
    return record;
}

} // namespace

void addObjectExtDataInt(int id, const wchar_t* name, int value, bool flag)
{
    appendById(id, intRecord(name, value, flag));
}

void addObjectExtDataLong(int id, const wchar_t* name, long long value, bool flag)
{
    appendById(id, longRecord(name, value, flag));
}

void addObjectExtDataDouble(int id, const wchar_t* name, double value, bool flag)
{
    appendById(id, doubleRecord(name, value, flag));
}

void addObjectExtDataString(int id, const wchar_t* name, const wchar_t* value, bool flag)
{
    appendById(id, stringRecord(name, value, flag));
}

void addObjectExtDataList(int id, const wchar_t* name, const wchar_t* text,
                          std::shared_ptr<std::list<std::wstring>> list, bool flag)
{
    // Unlike the other kinds this record carries two values, the text and the list. A null list
    // leaves stringList empty but still adds the record.
    ObjectExtData record = makeRecord(ObjectExtData::StringList, name, flag);
    record.stringValue = readText(text);
    if (list)
        record.stringList.assign(list->begin(), list->end());
    // Gives up this function's share of the list once its strings are copied; later changes to the
    // caller's list don't reach the record.
    list.reset();
    appendById(id, std::move(record));
}

void addTempObjectExtDataInt(int index, const wchar_t* name, int value, bool flag)
{
    appendPending(index, intRecord(name, value, flag));
}

void addTempObjectExtDataLong(int index, const wchar_t* name, long long value, bool flag)
{
    appendPending(index, longRecord(name, value, flag));
}

void addTempObjectExtDataDouble(int index, const wchar_t* name, double value, bool flag)
{
    appendPending(index, doubleRecord(name, value, flag));
}

void addTempObjectExtDataString(int index, const wchar_t* name, const wchar_t* value, bool flag)
{
    appendPending(index, stringRecord(name, value, flag));
}
