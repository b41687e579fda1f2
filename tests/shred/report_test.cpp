// The erasure report: the report of a real run over a mixed tree is checked
// against docs/report.schema.json and record by record against the run's own
// log; its file is written whole with mode 0600, never over another file and
// never inside what is shredded.

#include "LoopImage.h"
#include "clirunner.h"
#include "recordingevents.h"
#include "shred/system/descriptors.h"
#include "shred/system/escaping.h"
#include "shred/report/erasurereport.h"
#include "shred/list/intake.h"
#include "shred/run/shredrun.h"
#include "treehelpers.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using namespace tessivane;
using namespace treehelpers;

namespace {

using clirunner::CommandRun;
using clirunner::shell;
using clirunner::shredCommand;

// Wraps a string in single quotes for the shell, turning each embedded quote into '\'' (close,
// escaped quote, reopen), so it's becomes 'it'\''s'.
std::string quoted(const std::string& s)
{
    std::string out = "'";
    for (const char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Status 0 only when python3 runs and can import jsonschema, so callers skip or drop the schema
// check instead of failing when either is missing.
bool haveJsonSchema() { return shell("python3 -c 'import jsonschema'").status == 0; }

// Validates a report file against the schema; the validator's messages on failure.
CommandRun validate(const std::string& report)
{
    // Loads the schema from the first argument and the report from the second, validates with
    // Draft 2020-12 and format checking, prints one line per error with its JSON path, and exits 1
    // if there is any error.
    static constexpr char kScript[] =
        "import json, sys, jsonschema\n"
        "schema = json.load(open(sys.argv[1]))\n"
        "doc = json.load(open(sys.argv[2]))\n"
        "v = jsonschema.Draft202012Validator(schema, format_checker=jsonschema.FormatChecker())\n"
        "errors = [e.message + ' at ' + '/'.join(map(str, e.absolute_path)) for e in v.iter_errors(doc)]\n"
        "print('\\n'.join(errors))\n"
        "sys.exit(1 if errors else 0)\n";
    // The script and both paths are quoted so that spaces or quotes in the temporary folder's path
    // cannot split the arguments.
    return shell("python3 -c " + quoted(kScript) + " " + quoted(REPORT_SCHEMA) + " " + quoted(report));
}

// A parse error is recorded as a non-fatal failure and the test goes on with the object of
// whatever was parsed, so later field checks fail instead of the test stopping.
QJsonObject parse(const std::string& text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return doc.object();
}

// A missing or non-string value gives an empty string, so an absent field fails an equality check
// rather than throwing.
std::string str(const QJsonValue& v) { return v.toString().toStdString(); }

// lstat keeps a symbolic link from being followed; the mask keeps the permission, setuid, setgid
// and sticky bits, and a failed lstat leaves st zeroed, giving 0.
mode_t modeOf(const std::string& path)
{
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode & 07777;
}

class ReportTest : public TempFolderTest {};

} // namespace

TEST(ReportText, StringsAreEscapedAndBytesEncoded)
{
    const struct {
        std::string in;
        std::string json;
    } strings[] = {
        {"plain", "\"plain\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"a\nb\tc\rd", "\"a\\nb\\tc\\rd\""},
        {std::string("nul\0x", 5) + "\x1b\x7f", "\"nul\\u0000x\\u001b\\u007f\""},
        {"caf\xc3\xa9 \xe2\x82\xac", "\"caf\xc3\xa9 \xe2\x82\xac\""},
    };
    for (const auto& c : strings)
        EXPECT_EQ(JsonString(c.in), c.json) << c.in;

    const struct {
        std::string in;
        std::string base64;
    } bytes[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {std::string("\xff\xfe\x00\x80", 4), "//4AgA=="}};
    for (const auto& c : bytes)
        EXPECT_EQ(Base64(c.in), c.base64);

    // The millisecond part of the count must survive as a three-digit fraction, with Z for UTC.
    EXPECT_EQ(Rfc3339(std::chrono::system_clock::time_point(std::chrono::milliseconds(1797155545120))),
              "2026-12-13T09:52:25.120Z");
}

// Shredded files, a failure (a file gone before its turn), an unchecked file
// and the folder kept for it, a name that is not UTF-8, and a file on btrfs
// whose passes went to new blocks where loop mounts work; at the run's own
// turn and with files wiped ahead.
TEST_F(ReportTest, MixedTreeReportFollowsTheSchemaAndTheRunsOwnLines)
{
    if (!haveJsonSchema())
        GTEST_SKIP() << "python3 with jsonschema is missing (scripts/setup test)";
    // The same tree is shredded by one job and by eight; each gets its own base folder so the runs
    // cannot touch each other's files.
    for (const int jobs : {1, 8}) {
        SCOPED_TRACE("jobs " + std::to_string(jobs));
        const std::string base = root + "/run" + std::to_string(jobs);
        makeDir(base);
        const std::string tree = base + "/tree";
        makeDir(tree);
        makeDir(tree + "/keep");
        writeFile(tree + "/a.txt", "alpha");
        writeFile(tree + "/b.txt", std::string(70000, 'b'));
        // The 0xff byte makes the name invalid UTF-8 and the newline is a control character, so
        // both the escaped path and pathBase64 are exercised.
        const std::string oddName = tree + "/odd\xff\n.txt";
        writeFile(oddName, "odd");
        writeFile(tree + "/keep/unchecked.txt", "stays");
        writeFile(tree + "/keep/gone.txt", "moved away");
        ::symlinkat("a.txt", AT_FDCWD, (tree + "/link").c_str());

        // When loop mounts are unavailable fs.ok() is false, and every btrfs step below is left
        // out.
        LoopImage fs(base, "mkfs.btrfs -q -f", 128);
        const std::string cow = fs.mountPoint() + "/secret.txt";
        if (fs.ok())
            writeFile(cow, std::string(64 * 1024, 's'));

        cFiles list;
        Intake intake(list);
        // The whole tree comes in as one path; its entries are what the records are matched
        // against.
        ASSERT_EQ(intake.TakePath(tree).kind, TakeResult::Kind::Taken);
        if (fs.ok()) {
            ASSERT_EQ(intake.TakePath(cow).kind, TakeResult::Kind::Taken);
        }
        // Unchecked, this file must stay, so its folder keep, and through it tree, end as kept.
        list.Item(FullPath(tree + "/keep/unchecked.txt")).setDelete(false);

        RecordingEvents shown;
        // The recorder sits between the run and shown; the assertion after the run checks that it
        // forwards every failure.
        ReportRecorder recorder(list, &shown);
        // Moved away after it was listed: its turn fails.
        ASSERT_EQ(::rename((tree + "/keep/gone.txt").c_str(), (base + "/gone.txt").c_str()), 0);
        ShredRun run(list, recorder);
        run.setJobs(jobs);
        run.ShredAll();
        ASSERT_EQ(shown.failures.size(), run.Log().size()) << "events pass on to the next view";

        const std::string reportPath = base + "/report.json";
        // An empty result means the file was written; otherwise it holds the reason, which the
        // assertion prints.
        const auto notWritten =
            WriteReportFile(reportPath, recorder.Json(CurrentContext("tessivane-shred", "1.2.3", 8)), false);
        ASSERT_FALSE(notWritten.has_value()) << *notWritten;
        const CommandRun valid = validate(reportPath);
        EXPECT_EQ(valid.status, 0) << valid.output;

        const QJsonObject doc = parse(readFile(reportPath));
        EXPECT_EQ(doc.value("passes").toInt(), 8);
        EXPECT_EQ(doc.value("patterns").toArray().size(), 8);
        // The overall outcome is failed because gone.txt failed at its turn.
        EXPECT_EQ(str(doc.value("outcome")), "failed");
        const QJsonArray items = doc.value("items").toArray();
        ASSERT_EQ(static_cast<std::size_t>(items.size()), list.Count());

        // One record per entry in run order, under the entry's path.
        std::map<std::string, QJsonObject> byPath;
        // Records carry 1-based indexes in list order, so record i belongs to list.Item(i + 1).
        for (int i = 0; i < items.size(); ++i) {
            const QJsonObject item = items[i].toObject();
            EXPECT_EQ(item.value("index").toInt(), i + 1);
            // The readable path is the escaped form, so the odd name's newline and 0xff byte never
            // appear raw in the report.
            EXPECT_EQ(str(item.value("path")), EscapeControlCharacters(list.Item(i + 1).File()));
            byPath[list.Item(i + 1).File()] = item;
        }
        // Every line of the run's log is in the record of its item, in order.
        std::map<std::string, int> seen;
        // seen counts the lines met so far per path, so the nth log line of a path is compared
        // with that item's nth record.
        for (const FailureRecord& r : run.Log()) {
            // What a file system may still hold of the names is told in the
            // report's list of file systems (btrfs keeps old folder blocks).
            if (r.namesRemain) {
                const QJsonArray fileSystems = doc.value("fileSystems").toArray();
                EXPECT_TRUE(std::any_of(fileSystems.begin(), fileSystems.end(), [&](const QJsonValue& fs) {
                    return str(fs.toObject().value("mountPoint")) == r.path &&
                           str(fs.toObject().value("remains")) == r.reason;
                })) << r.path;
                continue;
            }
            ASSERT_TRUE(byPath.count(r.path)) << r.path;
            const QJsonArray records = byPath[r.path].value("records").toArray();
            const int n = seen[r.path]++;
            ASSERT_LT(n, records.size()) << r.path;
            EXPECT_EQ(str(records[n].toObject().value("line")), EscapeControlCharacters(LogLine(r)));
        }
        // Together with the loop above, this requires each item to hold exactly its log lines and
        // no extra records; seen[path] is 0 for items that had no lines.
        for (const auto& [path, item] : byPath)
            EXPECT_EQ(item.value("records").toArray().size(), seen[path]) << path;

        // keep is kept because unchecked.txt stays in it, and tree is kept because keep stays.
        const struct {
            std::string path;
            const char* outcome;
            const char* kind;
        } expected[] = {
            {tree + "/a.txt", "shredded", "file"},
            {tree + "/b.txt", "shredded", "file"},
            {oddName, "shredded", "file"},
            {tree + "/link", "shredded", "link"},
            {tree + "/keep/unchecked.txt", "unchecked", "file"},
            {tree + "/keep/gone.txt", "failed", "file"},
            {tree + "/keep", "kept", "folder"},
            {tree, "kept", "folder"},
        };
        for (const auto& e : expected) {
            // The map is keyed by the list's own form of each path, hence FullPath.
            const QJsonObject item = byPath[FullPath(e.path)];
            EXPECT_EQ(str(item.value("outcome")), e.outcome) << e.path;
            EXPECT_EQ(str(item.value("kind")), e.kind) << e.path;
        }
        EXPECT_EQ(byPath[FullPath(tree + "/b.txt")].value("size").toInteger(), 70000);
        // A file whose passes ran has the extent check's verdict.
        EXPECT_TRUE(byPath[FullPath(tree + "/a.txt")].contains("check"));
        // The raw bytes of a name that is not UTF-8.
        EXPECT_EQ(QByteArray::fromBase64(byPath[FullPath(oddName)].value("pathBase64").toString().toLatin1())
                      .toStdString(),
                  FullPath(oddName));
        // A name that is valid UTF-8 carries no pathBase64.
        EXPECT_FALSE(byPath[FullPath(tree + "/a.txt")].contains("pathBase64"));

        if (fs.ok()) {
            const QJsonObject item = byPath[cow];
            // On copy-on-write storage the passes went to new blocks, so the item ends as a
            // warning with the extent check's verdict moved instead of shredded.
            EXPECT_EQ(str(item.value("outcome")), "warning")
                << QJsonDocument(item).toJson().toStdString();
            EXPECT_EQ(str(item.value("storage").toObject().value("kind")), "copy-on-write");
            EXPECT_EQ(str(item.value("check").toObject().value("verdict")), "moved");
        } else {
            // Printed instead of skipped, so the rest of the case still counts.
            std::printf("btrfs part left out: %s\n", fs.why().c_str());
        }
    }
}

TEST_F(ReportTest, ThePathIsRefusedInsideTheSelectionBeforeAnythingChanges)
{
    const std::string tree = root + "/tree";
    makeDir(tree);
    makeDir(tree + "/sub");
    writeFile(tree + "/sub/a.txt", "alpha");
    writeFile(root + "/single.txt", "one");
    ::symlinkat("tree/sub", AT_FDCWD, (root + "/alias").c_str());
    // alias is a link to tree/sub, and sub/.. leads back into tree, so four spellings must all
    // resolve to a place inside the selection.
    const struct {
        std::string report;
        const char* why;
    } cases[] = {
        {tree + "/report.json", "inside a folder to be shredded"},
        {tree + "/sub/report.json", "inside a folder to be shredded"},
        {root + "/alias/report.json", "inside a folder to be shredded"},
        {tree + "/sub/../report.json", "inside a folder to be shredded"},
        {tree + "/sub/a.txt", "one of the items to be shredded"},
        {root + "/single.txt", "one of the items to be shredded"},
    };
    for (const auto& c : cases) {
        // Without --yes: a refusal that failed to come would stop at the
        // confirmation (status 3).
        const CommandRun r = shredCommand("--report=" + quoted(c.report) + " --force-report " + quoted(tree) + " " +
                                          quoted(root + "/single.txt"));
        // Status 2 is the refusal; the test then requires the reason and the assurance that
        // nothing changed.
        EXPECT_EQ(r.status, 2) << c.report << "\n" << r.output;
        EXPECT_NE(r.output.find(c.why), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("nothing was changed"), std::string::npos) << r.output;
    }
    // No case may have touched the selection or left a report behind.
    EXPECT_EQ(readFile(tree + "/sub/a.txt"), "alpha");
    EXPECT_FALSE(exists(tree + "/report.json"));
}

TEST_F(ReportTest, AnExistingFileIsNotReplacedUnlessAsked)
{
    const std::string target = root + "/target.txt";
    const std::string report = root + "/report.json";
    writeFile(target, "secret");
    writeFile(report, "an older report");

    // Without --force-report an existing file refuses the whole run before anything is shredded.
    const CommandRun refused = shredCommand("--report=" + quoted(report) + " " + quoted(target));
    EXPECT_EQ(refused.status, 2) << refused.output;
    EXPECT_NE(refused.output.find("it exists already"), std::string::npos) << refused.output;
    EXPECT_EQ(readFile(target), "secret");

    // Made by someone else between the check and the rename: still kept.
    EXPECT_TRUE(WriteReportFile(report, "{}\n", false).has_value());
    EXPECT_EQ(readFile(report), "an older report");
    // Only target.txt and report.json remain, so the writer removed its own temporary file.
    EXPECT_EQ(entryCount(root), 2) << "no temporary file stays behind";

    // --force-report allows the replacement, and --yes skips the confirmation so the run goes
    // through.
    const CommandRun forced = shredCommand("--yes --force-report --report=" + quoted(report) + " " + quoted(target));
    EXPECT_EQ(forced.status, 0) << forced.output;
    EXPECT_FALSE(exists(target));
    EXPECT_NE(readFile(report).find("\"tessivane-erasure-report\""), std::string::npos);
}

TEST_F(ReportTest, TheFileIsWrittenWholeWithMode0600WhateverTheUmask)
{
    const std::string target = root + "/target.txt";
    const std::string report = root + "/out/report.json";
    makeDir(root + "/out");
    writeFile(target, "secret");
    // With umask 0 nothing is masked off, so a 0600 result can only come from the mode the program
    // chose itself; the old mask is restored at once.
    const mode_t old = ::umask(0);
    const CommandRun run = shredCommand("--yes --report " + quoted(report) + " " + quoted(target));
    ::umask(old);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(modeOf(report), 0600u);
    // The report alone is in out, so no temporary file stayed behind.
    EXPECT_EQ(entryCount(root + "/out"), 1) << "no temporary file stays behind";
    const QJsonObject doc = parse(readFile(report));
    EXPECT_EQ(str(doc.value("outcome")), "clean");
    EXPECT_EQ(str(doc.value("program").toObject().value("name")), "tessivane-shred");
    // Never the contents: the file held "secret".
    EXPECT_EQ(readFile(report).find("secret"), std::string::npos);
    if (haveJsonSchema()) {
        const CommandRun valid = validate(report);
        EXPECT_EQ(valid.status, 0) << valid.output;
    }
}
