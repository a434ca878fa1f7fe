#include "AboutDlg.h"

#include "quillon/QuillonResources.h"

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(IDD_ABOUTBOX, parent) {}
