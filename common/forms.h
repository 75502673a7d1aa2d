// Forms: numbered screen definitions (text lines with in-line drawing, colour
// and blank-run codes, a field table, a row map and a pop-up key list), loaded
// from the chain block's FormData or from the form file and drawn.  The form
// state lives in the chain block's toolkit state.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace common {

constexpr int kLastBuiltInForm = 44;

// Loads form `form_number` (FormData for 0-44 unless FormsFromFile is 1, else
// the form file named by FormFileName, located with LocateMissingFile mode 0)
// and draws it.  A short or damaged definition loads without failing: missing
// values repeat the last one, missing items read as empty.
void LoadForm(int form_number);

// The next item of the definition being loaded (from FormData or the open
// form file); "" past the end.  Its length is the string's size.
std::string ReadFormItem();

// Draws text lines ScreenAction to LastRedrawLine of the loaded form.
void RedrawForm();

// The title menu: loads `form_number` (when choice > 0) with the title banner
// and runs its choice fields, starting on field |choice|.  Returns the field
// chosen, or 0 when a key left the menu (that key is in KeyCode).
int ShowTitleMenu(int choice, int form_number);

// Splits an item into values as the loader does: each value is the text up to
// the next comma (at most 20 characters); when fewer than `count` values are
// there the last one repeats.
std::vector<std::string> FormItemValues(std::string_view item, int count);
// BASIC's VAL: leading blanks skipped, optional sign, digits, point and an
// exponent; 0 when the text holds no number.
double BasicVal(std::string_view text);
// Whether a typed entry is one number: blanks around it, an optional sign,
// digits with at most one point, and an optional exponent (E or D, an
// optional sign and digits).  Returns std::string_view::npos for one number
// or a blank entry, else the position of the first character that does not
// belong to the number (for an entry that ends too early, such as "5E" or
// "-", its last character).
size_t NumberFaultAt(std::string_view text);

// Packs forms 0-44 of a form file's text (one item per line) into the chain
// block's FormData arrays, two characters per element, low byte first, each
// item ended by a carriage return.  Returns false when the text does not hold
// 45 complete forms or a form does not fit its array (the forms that are
// complete are still packed).
bool PackBuiltInForms(std::string_view form_file_text);

}  // namespace common
