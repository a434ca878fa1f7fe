// A registry in memory, and the system's registry, which is empty on Linux.
#include "platform/SerialPortSources.h"

#include <algorithm>
#include <iterator>

namespace platform {

MemoryRegistry::Node& MemoryRegistry::MakeNode(const std::string& path) {
    Node* node = &m_root;
    std::size_t start = 0;
    while (start < path.size()) {
        const std::size_t end = std::min(path.find('\\', start), path.size());
        std::unique_ptr<Node>& child = node->Children[path.substr(start, end - start)];
        if (!child) child = std::make_unique<Node>();
        node = child.get();
        start = end + 1;
    }
    return *node;
}

void MemoryRegistry::AddKey(const std::string& path) {
    std::lock_guard lock(m_lock);
    MakeNode(path);
}

void MemoryRegistry::SetValue(const std::string& path, const std::string& name, const std::string& value) {
    std::lock_guard lock(m_lock);
    MakeNode(path).Values[name] = value;
}

void MemoryRegistry::Deny(const std::string& path) {
    std::lock_guard lock(m_lock);
    MakeNode(path).Denied = true;
}

std::size_t MemoryRegistry::GetOpenKeyCount() const {
    std::lock_guard lock(m_lock);
    return m_open.size();
}

const MemoryRegistry::Node* MemoryRegistry::FindOpen(Key key) const {
    if (key == LOCAL_MACHINE) return &m_root;
    const auto it = m_open.find(key);
    return it != m_open.end() ? it->second : nullptr;
}

bool MemoryRegistry::OpenKey(Key parent, const std::string& name, Key& key) {
    std::lock_guard lock(m_lock);
    const Node* node = FindOpen(parent);
    if (!node) return false;
    const auto it = node->Children.find(name);
    if (it == node->Children.end() || it->second->Denied) return false;
    key = m_nextKey++;
    m_open.emplace(key, it->second.get());
    return true;
}

bool MemoryRegistry::EnumKey(Key key, std::size_t index, std::string& name) {
    std::lock_guard lock(m_lock);
    const Node* node = FindOpen(key);
    if (!node || index >= node->Children.size()) return false;
    name = std::next(node->Children.begin(), static_cast<std::ptrdiff_t>(index))->first;
    return true;
}

bool MemoryRegistry::QueryValue(Key key, const std::string& name, std::string& value) {
    std::lock_guard lock(m_lock);
    const Node* node = FindOpen(key);
    if (!node) return false;
    const auto it = node->Values.find(name);
    if (it == node->Values.end()) return false;
    value = it->second;
    return true;
}

void MemoryRegistry::CloseKey(Key key) {
    std::lock_guard lock(m_lock);
    m_open.erase(key);
}

RegistryReader& SystemRegistry() {
    static MemoryRegistry empty;
    return empty;
}

}  // namespace platform
