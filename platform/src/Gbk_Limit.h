// The text limit of an edit, counted as the programs count it: in bytes of GBK,
// the code page their texts are stored in.
#pragma once

class QLineEdit;

namespace platform::detail {

// From now on the edit's text is never longer than `maxBytes` bytes of GBK: a
// typed character that would not fit whole is refused, and pasted (or set) text
// is cut before the first character that would not fit.
void LimitGbkBytes(QLineEdit* edit, int maxBytes);

}  // namespace platform::detail
