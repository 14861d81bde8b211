#pragma once
// The row of the pane's grid that carries a name, or null.
#include "property_grid_model.h"

#include <string>

inline const PropertyGridItem* row(const PropertyGridModel& model, const std::wstring& name)
{
    for (const PropertyGridSection& section : model.sections)
        for (const PropertyGridItem& item : section.items)
            if (item.name == name)
                return &item;
    return nullptr;
}
