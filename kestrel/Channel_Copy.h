// The channel copy: settings of one source channel to chosen target channels.
#pragma once

#include "DeviceData.h"

// Copies every flagged setting of the request's source channel of source into every
// flagged target channel of target, in the request's direction, and into every
// channel linked with a flagged one, as an edit of that channel reaches them. A source
// channel the source does not have, and target channels the target does not have,
// copy nothing.
void CopyChannelSettings(const DeviceData& source, DeviceData& target, const Public_CHannel_Copy_Data& copy);
