/*
 * A ShredSurface that records every caption, value, item and percent it is given, and counts chunk
 * calls and pass-count reads. Hooks let a test act when an item or a percent is shown. Setting
 * stopAtPercent makes FileProgress throw StopRequested at that percent, after the percent has been
 * recorded and the hook has run.
 */
#pragma once

#include "shred/errors.h"
#include "shred/shredsurface.h"

#include <functional>
#include <string>
#include <vector>

// Remembers everything a run shows.
class RecordingSurface : public tessivane::ShredSurface {
public:
    void SetOverallMax(int max) override { overallMax = max; }
    void SetOverallValue(int value) override { overallValues.push_back(value); }
    void SetCounterCaption(const std::string& caption) override { captions.push_back(caption); }
    void SetCurrentItem(const std::string& text) override
    {
        items.push_back(text);
        if (onItem)
            onItem(text);
    }
    void FileProgress(int percent) override
    {
        percents.push_back(percent);
        // The hook gets the most recently shown item, or an empty string if no item has been shown
        // yet.
        if (onPercent)
            onPercent(items.empty() ? std::string() : items.back(), percent);
        // With the default of -1, no stop happens unless a percent of -1 is reported.
        if (stopAtPercent == percent)
            throw tessivane::StopRequested{};
    }
    void KeepResponsive() override { ++chunks; }
    // Each read is counted, so tests can check how often a run asks for the pass count.
    int PassCount() override
    {
        ++passReads;
        return passes;
    }

    // Hooks that change the file system at a chosen moment of the run.
    std::function<void(const std::string& item)> onItem;
    std::function<void(const std::string& item, int percent)> onPercent;

    int passes = 8;
    int stopAtPercent = -1;
    int overallMax = -1;
    std::vector<int> overallValues;
    std::vector<std::string> captions;
    std::vector<std::string> items;
    std::vector<int> percents;
    int chunks = 0;
    int passReads = 0;
};
