#include "Responder_Port.h"

// Like a datagram port, a send drops what the last request left unread.
bool CResponder_Port::Send(std::span<const std::uint8_t> bytes) {
    m_replies.clear();
    Frame frame;
    const FrameCheck check = DecodeFrame(bytes, frame);
    if (check == FrameCheck::Malformed) return true;
    ProcessorReply reply = Respond(m_state, {check, std::move(frame)});
    if (!reply.Bytes.empty()) m_replies.push_back(std::move(reply.Bytes));
    return true;
}

// The answer is there at once, or never.
std::vector<std::uint8_t> CResponder_Port::Receive(int) {
    if (m_replies.empty()) return {};
    std::vector<std::uint8_t> reply = std::move(m_replies.front());
    m_replies.pop_front();
    return reply;
}
