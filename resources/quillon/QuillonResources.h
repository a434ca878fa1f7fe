// Resource numbers of the FIR designer.
#pragma once

#include "platform/Resources.h"

constexpr UINT IDD_ABOUTBOX = 100;
constexpr UINT IDS_ABOUTBOX = 101;
constexpr UINT IDD_QUILLON_DIALOG = 102;
constexpr UINT IDR_MAINFRAME = 128;
constexpr UINT IDM_ABOUTBOX = 0x0010;

constexpr UINT IDC_FIR_MAP = 1000;
constexpr UINT IDC_PASS_THROUGH = 1001;
constexpr UINT IDC_LOW_PASS = 1002;
constexpr UINT IDC_HIGH_PASS = 1003;
constexpr UINT IDC_BAND_PASS = 1004;
constexpr UINT IDC_LOWER_EDGE = 1005;
constexpr UINT IDC_UPPER_EDGE = 1006;
constexpr UINT IDC_WINDOW_TYPE = 1007;
constexpr UINT IDC_WINDOW_PARAM = 1008;
constexpr UINT IDC_TAP_COUNT = 1009;
constexpr UINT IDC_TAP_LABEL = 1010;

const platform::ResourceTable& QuillonResources();
