#include "vantor/VantorResources.h"

const platform::ResourceTable& VantorResources() {
    static const platform::ResourceTable table{{}, {}, {}, VantorBitmaps(), VantorIcons()};
    return table;
}
