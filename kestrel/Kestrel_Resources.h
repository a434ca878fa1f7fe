// Resource and control numbers of the editor's windows. The editor registers its
// own resource table; its numbers stay clear of the manager's.
#pragma once

#include "platform/Resources.h"

// The editor panel, a child of the main window, and its controls.
constexpr UINT IDC_EDITOR_PANEL = 7000;
constexpr UINT IDC_PANEL_TITLE = 7001;
constexpr UINT IDC_PANEL_LINK = 7002;
constexpr UINT IDC_PANEL_INPUTS = 7003;
constexpr UINT IDC_PANEL_OUTPUTS = 7004;
// The panel's tools: undo and redo, the A/B memories, the matrix; a notice line.
constexpr UINT IDC_PANEL_UNDO = 7060;
constexpr UINT IDC_PANEL_REDO = 7061;
constexpr UINT IDC_PANEL_A = 7062;
constexpr UINT IDC_PANEL_B = 7063;
constexpr UINT IDC_PANEL_COPY_AB = 7064;
constexpr UINT IDC_PANEL_COPY_BA = 7065;
constexpr UINT IDC_PANEL_MATRIX = 7066;
constexpr UINT IDC_PANEL_NOTICE = 7067;
// Channel strips: inputs 0 to 7 at IDC_STRIP_FIRST, outputs 0 to 7 eight further on.
constexpr UINT IDC_STRIP_FIRST = 7010;
// The controls inside a strip.
constexpr UINT IDC_STRIP_NAME = 7030;
constexpr UINT IDC_STRIP_GAIN = 7031;
constexpr UINT IDC_STRIP_MUTE = 7032;
constexpr UINT IDC_STRIP_PHASE = 7033;
constexpr UINT IDC_STRIP_GAIN_LABEL = 7034;
constexpr UINT IDC_STRIP_OPEN = 7035;  // opens the channel's window
constexpr UINT IDC_STRIP_EQ_BYPASS = 7036;
constexpr UINT IDC_STRIP_LINE_FIRST = 7040;  // the settings lines, one after the other

// Device management: name, location, group.
constexpr UINT IDD_DEV_MGT = 7100;
constexpr UINT IDC_DEV_NAME = 7101;
constexpr UINT IDC_DEV_LOCATION = 7102;
constexpr UINT IDC_DEV_GROUP = 7103;
constexpr UINT IDC_DEV_NAME_LABEL = 7104;
constexpr UINT IDC_DEV_LOCATION_LABEL = 7105;
constexpr UINT IDC_DEV_GROUP_LABEL = 7106;

// Channel management: the names of the input and output channels.
constexpr UINT IDD_CHANNEL_MGT = 7110;
constexpr UINT IDC_CHANNEL_IN_LABEL = 7111;
constexpr UINT IDC_CHANNEL_OUT_LABEL = 7112;
constexpr UINT IDC_IN_NAME_FIRST = 7120;   // 7120 to 7127
constexpr UINT IDC_OUT_NAME_FIRST = 7130;  // 7130 to 7137
constexpr UINT IDC_IN_ROW_FIRST = 7140;    // row labels of the input names
constexpr UINT IDC_OUT_ROW_FIRST = 7150;   // row labels of the output names

// Presets: save, load, rename and delete the processor's settings.
constexpr UINT IDD_PROGRAM = 7160;
constexpr UINT IDC_PRESET_LIST = 7161;
constexpr UINT IDC_PRESET_NAME = 7162;
constexpr UINT IDC_PRESET_SAVE = 7163;
constexpr UINT IDC_PRESET_LOAD = 7164;
constexpr UINT IDC_PRESET_LIST_LABEL = 7165;
constexpr UINT IDC_PRESET_NAME_LABEL = 7166;
constexpr UINT IDC_PRESET_RENAME = 7167;
constexpr UINT IDC_PRESET_DELETE = 7168;
// A channel's PEQ set: saved and loaded by name in "PEQSet", and imported from and
// exported to filter text files NAME.txt there.
constexpr UINT IDC_PEQ_LABEL = 7169;
constexpr UINT IDC_PEQ_CHANNEL = 7170;
constexpr UINT IDC_PEQ_NAME = 7171;
constexpr UINT IDC_PEQ_SAVE = 7172;
constexpr UINT IDC_PEQ_LOAD = 7173;
constexpr UINT IDC_PEQ_IMPORT = 7174;
constexpr UINT IDC_PEQ_EXPORT = 7175;
// The linked processor's own preset slots, in the presets window.
constexpr UINT IDC_SLOT_LABEL = 7240;
constexpr UINT IDC_SLOT_LIST = 7241;  // slots 1 to 16
constexpr UINT IDC_SLOT_STORE = 7242;
constexpr UINT IDC_SLOT_RECALL = 7243;
constexpr UINT IDC_SLOT_STATUS = 7244;  // what the slots are doing, or why they cannot be used

// Channel linking, of the inputs or of the outputs.
constexpr UINT IDD_CHANNEL_LINK = 7170;
constexpr UINT IDC_LINK_GROUP_FIRST = 7171;  // 7171 to 7178: a channel's group list
constexpr UINT IDC_LINK_ROW_FIRST = 7181;    // 7181 to 7188: a channel's name
constexpr UINT IDC_LINK_HINT = 7190;

// Push or Pull, when a device edited offline links to a processor that differs.
constexpr UINT IDD_SYNC_CHOICE = 7200;
constexpr UINT IDC_SYNC_TEXT = 7201;
constexpr UINT IDC_SYNC_PUSH = 7202;
constexpr UINT IDC_SYNC_PULL = 7203;

// The mixing matrix: outputs in rows, inputs in columns.
constexpr UINT IDD_MATRIX = 7210;
constexpr UINT IDC_MATRIX_HINT = 7211;
constexpr UINT IDC_MATRIX_WND = 7212;        // the open window among the panel's
constexpr UINT IDC_MATRIX_IN_FIRST = 7220;   // 7220 to 7227: the inputs' names over the columns
constexpr UINT IDC_MATRIX_OUT_FIRST = 7230;  // 7230 to 7237: the outputs' names before the rows
constexpr UINT IDC_MATRIX_ON_FIRST = 7300;   // + output * 8 + input: the crosspoint's switch
constexpr UINT IDC_MATRIX_GAIN_FIRST = 7400; // + output * 8 + input: the crosspoint's gain in dB

// The channel window's slider skin (Param_Slider registers it): tracks of two
// lengths with their lit forms, and the fader cap.
constexpr UINT IDB_SLIDER_TRACK_WIDE = 7501;
constexpr UINT IDB_SLIDER_LIT_WIDE = 7502;
constexpr UINT IDB_SLIDER_TRACK_NARROW = 7503;
constexpr UINT IDB_SLIDER_LIT_NARROW = 7504;
constexpr UINT IDB_SLIDER_CAP = 7505;
constexpr UINT IDB_SLIDER_CAP_LIT = 7506;

// Registers the editor's resource table once per process.
void RegisterKestrelResources();
