#include "Main_Window.h"

CWnd* g_pMainDlg = nullptr;
