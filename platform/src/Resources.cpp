#include "platform/Resources.h"

#include <algorithm>

namespace platform {
namespace {

std::vector<const ResourceTable*> g_tables;  // most recent last

template <typename T>
const T* FindIn(const std::vector<T> ResourceTable::*list, UINT id) {
    for (auto it = g_tables.rbegin(); it != g_tables.rend(); ++it) {
        for (const T& entry : (*it)->*list) {
            if (entry.id == id) return &entry;
        }
    }
    return nullptr;
}

}  // namespace

void RegisterResources(const ResourceTable* table) { g_tables.push_back(table); }

void UnregisterResources(const ResourceTable* table) { std::erase(g_tables, table); }

const DialogTemplate* FindDialogTemplate(UINT id) { return FindIn(&ResourceTable::dialogs, id); }
const MenuTemplate* FindMenuTemplate(UINT id) { return FindIn(&ResourceTable::menus, id); }
const ImageResource* FindBitmapResource(UINT id) { return FindIn(&ResourceTable::bitmaps, id); }
const ImageResource* FindIconResource(UINT id) { return FindIn(&ResourceTable::icons, id); }

std::string LoadResourceString(UINT id) {
    const StringResource* s = FindIn(&ResourceTable::strings, id);
    return s ? s->text : std::string();
}

}  // namespace platform
