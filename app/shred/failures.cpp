#include "shred/failures.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <unordered_map>

namespace tessivane {

namespace {

constexpr std::string_view kFilePrefix = "Error attempting to delete file '";
constexpr std::string_view kFolderPrefix = "Error attempting to delete folder '";
constexpr std::string_view kCountLead = " There are ";
constexpr std::string_view kFilesTail = " files still present in that folder.";
constexpr std::string_view kSubfoldersTail = " subfolder still present in that folder.";
constexpr std::string_view kPathEnd = "'.";

// Takes " There are <digits><tail>" off the end of `text`, when it is there.
void dropCountSentence(std::string_view& text, std::string_view tail)
{
    if (!text.ends_with(tail))
        return;
    std::string_view rest = text.substr(0, text.size() - tail.size());
    std::size_t digits = 0;
    while (digits < rest.size() && std::isdigit(static_cast<unsigned char>(rest[rest.size() - 1 - digits])))
        ++digits;
    rest.remove_suffix(digits);
    if (digits == 0 || !rest.ends_with(kCountLead))
        return;
    rest.remove_suffix(kCountLead.size());
    text = rest;
}

// What a message is about: "file:" or "folder:" and the path, or the whole
// message when it has neither form.
std::string itemKey(std::string_view message)
{
    if (message.starts_with(kFilePrefix) && message.ends_with(kPathEnd)) {
        message.remove_prefix(kFilePrefix.size());
        message.remove_suffix(kPathEnd.size());
        return "file:" + std::string(message);
    }
    if (message.starts_with(kFolderPrefix)) {
        std::string_view rest = message.substr(kFolderPrefix.size());
        // The remainder's sentences come in this order, each optional.
        dropCountSentence(rest, kSubfoldersTail);
        dropCountSentence(rest, kFilesTail);
        if (rest.ends_with(kPathEnd)) {
            rest.remove_suffix(kPathEnd.size());
            return "folder:" + std::string(rest);
        }
    }
    return "other:" + std::string(message);
}

} // namespace

std::pair<std::string, std::string> SplitLogLine(const std::string& line)
{
    const std::size_t bar = line.rfind('|');
    if (bar == std::string::npos)
        return {line, std::string()};
    return {line.substr(0, bar), line.substr(bar + 1)};
}

std::vector<FailedItem> FailedItems(const ErrorLog& log)
{
    std::vector<FailedItem> items;
    std::unordered_map<std::string, std::size_t> index;
    for (const std::string& line : log) {
        auto [message, reason] = SplitLogLine(line);
        const auto [it, added] = index.try_emplace(itemKey(message), items.size());
        if (added) {
            items.push_back({std::move(message), std::move(reason), 1});
        } else {
            // The latest try says best how the item was left.
            FailedItem& item = items[it->second];
            item.message = std::move(message);
            item.reason = std::move(reason);
            ++item.attempts;
        }
    }
    return items;
}

} // namespace tessivane
