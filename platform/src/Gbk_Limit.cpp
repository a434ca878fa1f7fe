#include "Gbk_Limit.h"

#include "platform/Gbk.h"

#include <QLineEdit>
#include <QValidator>

#include <algorithm>

namespace platform::detail {
namespace {

std::size_t GbkBytes(const QString& text) { return Utf8ToGbk(text.toStdString()).size(); }

// A validator sees only the text a change would make. Against the text it last let
// through, that text is a kept head and tail with new characters between them:
// those are cut to what fits, whole characters only.
class CGbk_Limit : public QValidator {
public:
    CGbk_Limit(QLineEdit* edit, int maxBytes)
        : QValidator(edit), m_nMaxBytes(static_cast<std::size_t>(maxBytes)), m_strAccepted(edit->text()) {}

    State validate(QString& input, int& pos) const override {
        if (GbkBytes(input) > m_nMaxBytes) {
            const qsizetype shorter = std::min(input.size(), m_strAccepted.size());
            qsizetype head = 0;
            while (head < shorter && input[head] == m_strAccepted[head]) ++head;
            qsizetype tail = 0;
            while (tail < shorter - head && input[input.size() - 1 - tail] == m_strAccepted[m_strAccepted.size() - 1 - tail]) {
                ++tail;
            }
            const QString kept = input.left(head) + input.right(tail);
            const QString added = Fitting(input.mid(head, input.size() - head - tail), GbkBytes(kept));
            input = input.left(head) + added + input.right(tail);
            pos = static_cast<int>(head + added.size());
        }
        m_strAccepted = input;
        return Acceptable;
    }

private:
    // The longest run of whole characters from the start of `text` that fits beside
    // `used` bytes; a surrogate pair is one character.
    QString Fitting(const QString& text, std::size_t used) const {
        qsizetype n = 0;
        while (n < text.size()) {
            const qsizetype length = text[n].isHighSurrogate() && n + 1 < text.size() ? 2 : 1;
            used += GbkBytes(text.mid(n, length));
            if (used > m_nMaxBytes) break;
            n += length;
        }
        return text.left(n);
    }

    const std::size_t m_nMaxBytes;
    mutable QString m_strAccepted;
};

}  // namespace

void LimitGbkBytes(QLineEdit* edit, int maxBytes) {
    delete dynamic_cast<const CGbk_Limit*>(edit->validator());
    edit->setMaxLength(32767);
    edit->setValidator(new CGbk_Limit(edit, maxBytes));
}

}  // namespace platform::detail
