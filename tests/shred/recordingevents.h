#pragma once

#include "shred/run/runevents.h"

#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

// Remembers everything a run reports; stops it at a chosen per cent.
class RecordingEvents : public tessivane::RunEvents {
public:
    void Started(std::size_t n) override { count = n; }
    void Item(std::size_t index, const tessivane::cFile&) override { indexes.push_back(index); }
    void ItemEnded(std::size_t index, const tessivane::cFile&, const tessivane::EntryResult& result) override
    {
        ended.emplace_back(index, result);
    }
    void Current(const std::string& path) override
    {
        items.push_back(path);
        if (onItem)
            onItem(path);
    }
    void Progress(int percent) override
    {
        percents.push_back(percent);
        if (onPercent)
            onPercent(items.empty() ? std::string() : items.back(), percent);
        if (stopAtPercent == percent)
            stop.request_stop();
    }
    void Failure(const tessivane::FailureRecord& record) override { failures.push_back(record); }
    void Finished(const tessivane::RunSummary& s) override
    {
        summary = s;
        ++finishedCount;
    }

    // The pass count, as a run reads it for every file; each read counted.
    std::function<int()> passCount()
    {
        return [this] {
            ++passReads;
            return passes;
        };
    }

    // Hooks that change the file system at a chosen moment of the run.
    std::function<void(const std::string& path)> onItem;
    std::function<void(const std::string& path, int percent)> onPercent;

    std::stop_source stop;
    int passes = 8;
    int stopAtPercent = -1;
    std::size_t count = 0;
    std::vector<std::size_t> indexes;
    std::vector<std::pair<std::size_t, tessivane::EntryResult>> ended;
    std::vector<std::string> items;
    std::vector<int> percents;
    std::vector<tessivane::FailureRecord> failures;
    std::optional<tessivane::RunSummary> summary;
    int finishedCount = 0;
    int passReads = 0;
};
