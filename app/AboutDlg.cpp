#include "AboutDlg.h"

#include "vantor/VantorResources.h"

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(IDD_ABOUTBOX, parent) {}
