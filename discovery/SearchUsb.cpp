#include "SearchUsb.h"

bool SearchUsb::StartSearch() { return false; }

void SearchUsb::StopSearch() {}
