#pragma once

// The tree most engine tests start from, in a temporary folder: A holds a1
// and B, B holds b1 (intake gives b1, B, a1, A); `outside` is a folder beside
// A that no test hands to intake.

#include "recordingevents.h"
#include "records.h"
#include "shred/list/intake.h"
#include "shred/run/shredrun.h"
#include "treehelpers.h"

#include <gtest/gtest.h>

class TreeFixture : public ::testing::Test {
public:
    static inline const std::string kA1 = std::string(10000, 'a');

    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        root = treehelpers::tempPath(tmp);
        A = root + "/A";
        treehelpers::makeDir(A);
        treehelpers::makeDir(A + "/B");
        treehelpers::writeFile(A + "/a1", kA1);
        treehelpers::writeFile(A + "/B/b1", "b1");
        outside = root + "/outside";
        treehelpers::makeDir(outside);
    }

    void take(const std::string& path) { tessivane::Intake(list).TakePath(path); }
    tessivane::RunSummary run(int jobs = tessivane::ShredRun::kDefaultJobs)
    {
        tessivane::ShredRun r(list, surface);
        r.setJobs(jobs);
        r.setPassCount(surface.passCount());
        const tessivane::RunSummary summary = r.ShredAll(surface.stop.get_token());
        log = records::keyed(r.Log());
        return summary;
    }
    std::string allLines() const
    {
        std::string s;
        for (const tessivane::FailureRecord& r : log)
            s += tessivane::LogLine(r) + "\n";
        return s;
    }

    QTemporaryDir tmp;
    std::string root, A, outside;
    tessivane::cFiles list;
    tessivane::ErrorLog log;
    RecordingEvents surface;
};
