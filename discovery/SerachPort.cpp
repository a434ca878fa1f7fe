#include "SerachPort.h"

bool SerachPort::StartSearch() { return false; }

void SerachPort::StopSearch() {}
