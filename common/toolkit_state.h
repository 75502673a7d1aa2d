// The screen toolkit's state in the chain block: the loaded form, the field and
// key state of the field editor and key reader, the mouse state and the screen
// mode.  It lives in the shared block so that it survives each hand-over.
#pragma once

#include <cstdint>

#include "machine/fixed_text.h"

namespace common {

constexpr int kMaxFormTextLines = 32;
constexpr int kMaxFormFields = 80;
constexpr int kMaxPopupEntries = 45;
constexpr int kFormItemLength = 200;

struct ToolkitState {
  // Loaded form (LoadForm).
  int16_t TextLineCount;
  int16_t FieldCount;
  int16_t FormBottomRow;
  int16_t PopupEntryCount;
  machine::FixedText<kFormItemLength> FormTextLines[kMaxFormTextLines + 1];  // 1-based
  // Field table, 1-based.
  int16_t FieldDecimals[kMaxFormFields + 1];
  int16_t FieldHelpTopic[kMaxFormFields + 1];
  int16_t FieldWidth[kMaxFormFields + 1];
  double FieldLow[kMaxFormFields + 1];
  double FieldHigh[kMaxFormFields + 1];
  int16_t FieldRowCode[kMaxFormFields + 1];    // row x 10 + display digit
  int16_t FieldColumn[kMaxFormFields + 1];
  int16_t RowFieldFlags[24];
  // Pop-up key list, 1-based.
  machine::FixedText<40> PopupLabel[kMaxPopupEntries + 1];
  machine::FixedText<80> PopupDescription[kMaxPopupEntries + 1];
  int16_t PopupKeyCode[kMaxPopupEntries + 1];

  // Entry and key state.
  int16_t CurrentField;
  machine::FixedText<8> KeyAnswer;  // last key or answer read
  int16_t KeyCode;                  // code of the last key
  int16_t LastRedrawLine;
  int16_t KeepScreenOnce;           // RedrawForm keeps the screen once
  int16_t ExitPending;
  int16_t PendingExitField;
  int16_t FieldMoveDirection;       // kMove... of field_editor.h; 4 forward
  int16_t TitleMenuActive;
  int16_t TitleMenuSkipOnce;
  int16_t TitleChoiceMade;
  int16_t MouseRowPick;             // pick value of exit code 56, 0 = none
  int16_t InsertMode;               // 1 = typed characters are inserted
  int16_t FieldChanged;             // 1 = the last field edit changed the value
  int16_t ChooserArmed;             // 1 = F1 on a text field runs the file chooser
  machine::FixedText<3> ChooserExtension;
  int16_t CurrentColourIndex;
  int16_t ScreenMode;               // 12 graphics, 2/3 monochrome text, else colour text

  // Key reader (GetKey, MapKeyAliases).
  int16_t AltState;
  int16_t PendingF10;
  int16_t SkipKeyboardOnce;
  int16_t EditKey;
  int16_t LastMappedKey;
  int16_t FieldCursorColumn;
  int16_t InFieldMoveMode;
  int16_t AngleKeysAsText;
  int16_t EscapeKeyCode;            // 27

  // Mouse.
  int16_t MousePresent;             // arrives filled
  int16_t MouseMoveThresholdX;
  int16_t MouseMoveThresholdY;
  int16_t LastMouseKey;
  int16_t LastMouseX;
  int16_t LastMouseY;
  int16_t MouseArrowsEnabled;

  // Prompts.
  int16_t HideCursorOnce;
  int16_t DriveLimit;               // -1 = no drive is available to DriveAvailable
  int16_t ScreenSaveDepth;          // pop-ups currently saved in ScreenSaveArea
};

}  // namespace common
