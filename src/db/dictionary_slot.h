#pragma once
// A session's schema dictionary, as the session holds it. The dictionary
// lives in a folder above the data layer, so the session cannot name its
// size: the slot makes it, empty, the first time someone who knows the type
// reaches for it (a template instantiated in that caller), and frees it with
// the session. A copy of a session never shares it.
#include <memory>
#include <mutex>
#include <type_traits>

namespace OraMetaDict {
class Dictionary;
}

class kxDictionarySlot {
public:
    kxDictionarySlot() = default;
    kxDictionarySlot(const kxDictionarySlot&) = delete;
    kxDictionarySlot& operator=(const kxDictionarySlot&) = delete;

    template <typename D = OraMetaDict::Dictionary>
    D* operator->()
    {
        return &Get<D>();
    }
    template <typename D = OraMetaDict::Dictionary>
    D& operator*()
    {
        return Get<D>();
    }
    // Lets the slot stand where a dictionary reference is expected.
    template <typename D>
    operator D&()
    {
        return Get<std::remove_const_t<D>>();
    }

private:
    template <typename D>
    D& Get()
    {
        static_assert(std::is_same_v<D, OraMetaDict::Dictionary>, "the slot holds a dictionary");
        std::call_once(m_made, [this] { m_dictionary = std::make_shared<D>(); });
        return *static_cast<D*>(m_dictionary.get());
    }

    std::once_flag m_made;
    // Type-erased, so that the session's destructor frees it without seeing
    // the type; the deleter was made where the type was known.
    std::shared_ptr<void> m_dictionary;
};
