// The model table lives in the editor core.
#pragma once

#include "core/Machine_Table.h"
