/*
 * Keeps one program-wide list of listeners and passes each moment to them in the order they
 * registered, and turns node names into words.
 */
#include "activities/frame/ActivityMoments.h"

#include <cctype>
#include <utility>
#include <vector>

namespace activityMoments {

namespace {
struct Entry {
    int id;
    Listener listener;
};
std::vector<Entry>& listeners() {
    static std::vector<Entry> entries;
    return entries;
}
} // namespace

int listen(Listener listener) {
    // Ids start at 1 and are not handed out again, so stopping one twice removes nothing.
    static int lastId = 0;
    listeners().push_back({++lastId, std::move(listener)});
    return lastId;
}

void stopListening(int id) {
    std::erase_if(listeners(), [id](const Entry& e) { return e.id == id; });
}

void tell(const ActivityMoment& moment) {
    // A listener may stop listening while it hears.
    const std::vector<Entry> now = listeners();
    for (const Entry& e : now)
        e.listener(moment);
}

std::string nameInWords(std::string_view name) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c == '_' || c == '-') {
            out += ' ';
            continue;
        }
        // Only a capital right after a small letter starts a new word: "ABTest" becomes "abtest".
        if (i > 0 && std::isupper(c) && std::islower(static_cast<unsigned char>(name[i - 1]))) out += ' ';
        out += static_cast<char>(std::tolower(c));
    }
    return out;
}

} // namespace activityMoments
