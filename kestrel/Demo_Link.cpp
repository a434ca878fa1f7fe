#include "Demo_Link.h"

#include "Link_Frames.h"

bool CDemo_Link::Send(std::span<const std::uint8_t> frame) {
    m_answer.clear();
    if (IsProbeFrame(frame)) {
        const AnswerFrame answer = MakeAnswerFrame(std::span<const std::uint8_t, kInfoBlockSize>(m_data.Info, kInfoBlockSize));
        m_answer.assign(answer.begin(), answer.end());
    }
    return true;
}

std::vector<std::uint8_t> CDemo_Link::Receive(int) { return std::move(m_answer); }
