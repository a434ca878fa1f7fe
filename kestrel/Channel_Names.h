// Channel names in DeviceData: fixed-width GBK fields of 16 bytes, and the
// default names a channel shows while its field is empty.
#pragma once

#include "Channel_Params.h"
#include "DataConver_Names.h"

#include <string>

// "In A" ... "In H", "Out1" ... "Out8".
std::string DefaultChannelName(ChannelDirection direction, int channel);

// The name in the field, empty when none is set.
std::string GetChannelName(const DeviceData& data, ChannelDirection direction, int channel);
// The name in the field, or the default name when the field is empty.
std::string ShownChannelName(const DeviceData& data, ChannelDirection direction, int channel);
