// How tessivane-shred ends when the world around it says no: a reader that
// goes away, a full output, limits on threads and descriptors, paths that
// cannot be examined, system folders chosen by mistake.

#include "clirunner.h"
#include "treehelpers.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

using namespace clirunner;
using namespace treehelpers;

namespace {

struct PipedRun {
    int status = -1;
    std::string firstLine; // what was read from standard output before it was closed
    std::string errors;    // standard error
};

// Runs the program with standard output on a pipe that is closed once its
// first line has been read (as `| head -1` does), standard error collected.
PipedRun runWithOutputClosedAfterOneLine(std::vector<std::string> args)
{
    int out[2];
    int err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0)
        return {};
    auto argv = argvOf(args);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        ::dup2(in, STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        ::close(out[0]);
        ::close(err[0]);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    PipedRun r;
    char c = 0;
    while (::read(out[0], &c, 1) == 1 && c != '\n')
        r.firstLine += c;
    ::close(out[0]);
    r.errors = drain(err[0]);
    ::close(err[0]);
    r.status = waitFor(pid);
    return r;
}

class CliOutcomeTest : public TempFolderTest {};

// The first record of the report's first item.
QJsonObject firstItemsFirstRecord(const std::string& report)
{
    const QJsonObject doc = QJsonDocument::fromJson(QByteArray::fromStdString(readFile(report))).object();
    return doc["items"].toArray()[0].toObject()["records"].toArray()[0].toObject();
}

TEST_F(CliOutcomeTest, AReaderThatGoesAwayStopsTheRunWhichStillWritesItsLogAndReport)
{
    // One file at a time: the line for the middle file meets the closed pipe,
    // and the last file's turn never comes.
    const std::string first = root + "/first";
    const std::string middle = root + "/middle";
    const std::string last = root + "/last";
    writeFile(first, "first");
    // Big enough that the reader has gone long before its line is written.
    writeFile(middle, std::string(8 << 20, 'm'));
    writeFile(last, "last");
    const std::string log = root + "/run.log";
    const std::string report = root + "/run.json";
    const PipedRun r =
        runWithOutputClosedAfterOneLine({"--yes", "-v", "-j", "1", "--log=" + log, "--report=" + report, first, middle, last});
    EXPECT_EQ(r.firstLine, "shredded '" + first + "'");
    EXPECT_EQ(r.status, 141) << r.errors;
    EXPECT_NE(r.errors.find("tessivane-shred: stopped because standard output was closed between files; no file was "
                            "left partly overwritten"),
              std::string::npos)
        << r.errors;
    EXPECT_FALSE(exists(middle));
    EXPECT_EQ(readFile(last), "last");
    EXPECT_TRUE(exists(log)) << r.errors;
    const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(readFile(report)));
    ASSERT_TRUE(json.isObject()) << r.errors;
}

// A flush fails with an I/O error after the first passes: the file stays,
// and the line and the report say it was left partly overwritten, as after
// a stop.
TEST_F(CliOutcomeTest, AFailureBetweenPassesSaysTheFileWasLeftPartlyOverwritten)
{
    if (!haveStrace())
        GTEST_SKIP() << "strace is not installed (scripts/setup test)";
    const std::string file = root + "/thesis.pdf";
    writeFile(file, std::string(64 << 10, 't'));
    const std::string report = root + "/run.json";
    const Outcome r = runShredWithFault("fdatasync", "3", {"--yes", "-j", "1", "--report=" + report, file});
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_TRUE(exists(file));
    EXPECT_NE(readFile(file), std::string(64 << 10, 't'));
    EXPECT_NE(r.output.find("left partly overwritten"), std::string::npos) << r.output;
    const QJsonObject record = firstItemsFirstRecord(report);
    EXPECT_TRUE(record["partlyOverwritten"].toBool()) << readFile(report);
    EXPECT_EQ(record["errno"].toInt(), EIO);
}

// The removal of the overwritten file fails after the rename that hid it:
// the file stays under its hiding name, which the line gives and the
// report holds as a path of its own.
TEST_F(CliOutcomeTest, AFileLeftUnderItsHidingNameIsNamedByIt)
{
    if (!haveStrace())
        GTEST_SKIP() << "strace is not installed (scripts/setup test)";
    makeDir(root + "/sel");
    const std::string file = root + "/sel/f5m";
    writeFile(file, std::string(64 << 10, 'f'));
    const std::string report = root + "/run.json";
    const Outcome r = runShredWithFault("unlinkat", "1", {"--yes", "-j", "1", "--report=" + report, file});
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_FALSE(exists(file));
    std::vector<std::string> left;
    for (const QString& name : QDir(QString::fromStdString(root + "/sel"))
                                   .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        left.push_back(name.toStdString());
    ASSERT_EQ(left.size(), 1U) << r.output;
    EXPECT_NE(r.output.find("under the name '" + left[0] + "'"), std::string::npos) << r.output;
    const QJsonObject record = firstItemsFirstRecord(report);
    EXPECT_EQ(record["remainsAs"].toString().toStdString(), root + "/sel/" + left[0]) << readFile(report);
    // The item itself says where it stays, for a script that reads no records.
    const QJsonObject item =
        QJsonDocument::fromJson(QByteArray::fromStdString(readFile(report))).object()["items"].toArray()[0].toObject();
    EXPECT_EQ(item["outcome"].toString(), "failed");
    EXPECT_EQ(item["remainsAs"].toString().toStdString(), root + "/sel/" + left[0]) << readFile(report);
    EXPECT_EQ(readFile(root + "/sel/" + left[0]), "") << "emptied before it was hidden";
}

// The folder's flush fails after the file was removed: the file is gone,
// and the run says so, with the warning that the removal may not have
// reached the storage, instead of a failure.
TEST_F(CliOutcomeTest, ARemovalWhoseFlushFailedIsToldAsDoneButNotDurable)
{
    if (!haveStrace())
        GTEST_SKIP() << "strace is not installed (scripts/setup test)";
    const std::string file = root + "/gone.txt";
    writeFile(file, std::string(4096, 'g'));
    const Outcome r = runShredWithFault("fsync", "1", {"--yes", "-j", "1", file});
    EXPECT_EQ(r.status, 4) << r.output;
    EXPECT_FALSE(exists(file));
    EXPECT_NE(r.output.find("was removed, but the removal may not have reached the storage: cannot sync the folder"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("cannot shred"), std::string::npos) << r.output;
}

// Many small files of one folder: their removals are made durable by a few
// flushes of the folder, not one each, and every file is still gone.
TEST_F(CliOutcomeTest, TheSmallFilesOfAFolderShareItsFlushes)
{
    if (!haveStrace())
        GTEST_SKIP() << "strace is not installed (scripts/setup test)";
    constexpr int kFiles = 400;
    const std::string sel = root + "/sel";
    makeDir(sel);
    for (int i = 0; i < kFiles; ++i)
        writeFile(sel + "/f" + std::to_string(i), i % 2 ? "" : "x");
    const std::string counts = root + "/counts";
    const CommandRun r = shell(std::string(kStrace) + " -f -c -e trace=fsync -o '" + counts + "' " +
                               TESSIVANE_SHRED_BIN " --yes '" + sel + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_FALSE(exists(sel));
    const std::string table = readFile(counts);
    const auto line = table.rfind(" fsync\n");
    ASSERT_NE(line, std::string::npos) << table;
    // "% time seconds usecs/call calls [errors] syscall": the calls column.
    std::istringstream fields(table.substr(table.rfind('\n', line - 1) + 1, line));
    std::vector<std::string> words;
    for (std::string w; fields >> w;)
        words.push_back(w);
    ASSERT_GE(words.size(), 5u) << table;
    const int calls = std::stoi(words[3]);
    EXPECT_LT(calls, kFiles / 4) << table;
}

// The first flush of a batch fails: every file of it is removed and told
// as removed, with the warning that its removal may not have reached the
// storage; none is told as shredded outright by a later flush's success.
TEST_F(CliOutcomeTest, AFailedBatchFlushIsToldToTheFilesOfTheBatch)
{
    if (!haveStrace())
        GTEST_SKIP() << "strace is not installed (scripts/setup test)";
    constexpr int kFiles = 40;
    const std::string sel = root + "/sel";
    makeDir(sel);
    for (int i = 0; i < kFiles; ++i)
        writeFile(sel + "/f" + std::to_string(i), "");
    const Outcome r = runShredWithFault("fsync", "1", {"--yes", sel});
    EXPECT_EQ(r.status, 4) << r.output;
    EXPECT_FALSE(exists(sel)) << r.output;
    const std::string warning = "was removed, but the removal may not have reached the storage: cannot sync the folder";
    std::size_t told = 0;
    for (auto at = r.output.find(warning); at != std::string::npos; at = r.output.find(warning, at + 1))
        ++told;
    EXPECT_GE(told, 1u) << r.output;
    EXPECT_LE(told, static_cast<std::size_t>(kFiles)) << r.output;
    EXPECT_EQ(r.output.find("cannot shred"), std::string::npos) << r.output;
}

// The report's entries wait in unnamed files beside it during the run and
// are read back one at a time: a list larger than their buffers comes out
// whole, in list order, with each entry's own record, and nothing else is
// left in the report's folder.
TEST_F(CliOutcomeTest, AReportOfManyEntriesIsWholeAndLeavesNothingBesideIt)
{
    constexpr int kFiles = 3000;
    const std::string sel = root + "/sel";
    const std::string out = root + "/out";
    makeDir(sel);
    makeDir(out);
    for (int i = 0; i < kFiles; ++i)
        writeFile(sel + "/f" + std::to_string(i), "");
    // One that fails at its turn: its record goes with its entry.
    writeFile(root + "/outside", "o");
    ASSERT_EQ(::link((root + "/outside").c_str(), (sel + "/linked").c_str()), 0);
    const std::string report = out + "/report.json";
    const Outcome r = runPiped({"--yes", "--report=" + report, sel});
    EXPECT_EQ(r.status, 1) << r.output;
    const QJsonObject doc = QJsonDocument::fromJson(QByteArray::fromStdString(readFile(report))).object();
    const QJsonArray items = doc["items"].toArray();
    ASSERT_EQ(items.size(), kFiles + 2) << r.output; // the files, the link, the folder
    EXPECT_EQ(doc["counts"].toObject()["items"].toInt(), kFiles + 2);
    EXPECT_EQ(doc["counts"].toObject()["failed"].toInt(), 1); // the linked file
    EXPECT_EQ(doc["counts"].toObject()["kept"].toInt(), 1);   // its folder
    int failedWithRecord = 0;
    for (int i = 0; i < items.size(); ++i) {
        const QJsonObject item = items[i].toObject();
        EXPECT_EQ(item["index"].toInt(), i + 1);
        const QString outcome = item["outcome"].toString();
        if (item["path"].toString().endsWith(QStringLiteral("/linked"))) {
            EXPECT_EQ(outcome, QStringLiteral("failed"));
            failedWithRecord += item["records"].toArray().size() == 1;
        } else if (item["kind"].toString() == QStringLiteral("file")) {
            EXPECT_EQ(outcome, QStringLiteral("shredded")) << i;
            EXPECT_TRUE(item["records"].toArray().isEmpty()) << i;
        }
    }
    EXPECT_EQ(failedWithRecord, 1);
    EXPECT_EQ(QDir(QString::fromStdString(out))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                  .size(),
              1);
}

TEST_F(CliOutcomeTest, WriteErrorsOnStandardOutputAreToldAndEndWithStatusOne)
{
    writeFile(root + "/kept", "kept");
    const std::vector<std::string> cases = {"--help", "--version", "--dry-run " + root + "/kept"};
    for (const std::string& args : cases) {
        // Only standard output goes to the full device; errors come back.
        const CommandRun r = shell("{ " TESSIVANE_SHRED_BIN " " + args + " >/dev/full; }");
        EXPECT_EQ(r.status, 1) << args << "\n" << r.output;
        EXPECT_NE(r.output.find("tessivane-shred: write error on standard output: No space left on device"),
                  std::string::npos)
            << args << "\n" << r.output;
    }
    EXPECT_EQ(readFile(root + "/kept"), "kept");
}

TEST_F(CliOutcomeTest, TheLogFileHasOneEscapedLinePerRecordWhateverTheNamesHold)
{
    // A name that would forge a second record, refused for its link outside.
    const std::string forged = root + "/x\nError attempting to delete file 'thesis.pdf'.|forged";
    writeFile(root + "/outside", "o");
    ASSERT_EQ(::link((root + "/outside").c_str(), forged.c_str()), 0);
    const std::string log = root + "/run.log";
    const Outcome o = runPiped({"--yes", "--log=" + log, forged});
    EXPECT_EQ(o.status, 1) << o.output;
    const std::string text = readFile(log);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_EQ(text.rfind("Error attempting to delete file '" + root + "/x\\nError attempting to delete file "
                         "'thesis.pdf'.|forged'.|refused: ", 0),
              0u)
        << text;
    EXPECT_EQ(readFile(forged), "o");
}

TEST_F(CliOutcomeTest, SystemFoldersAndTheHomeFolderAreRefusedUnlessAllowed)
{
    // Never with --yes and never on a terminal: a refusal exits 2; a missing
    // one stops at the confirmation (3) and changes nothing.
    const std::string home = root + "/home";
    makeDir(home);
    writeFile(home + "/notes", "n");
    const std::string asUser = "HOME='" + home + "' " TESSIVANE_SHRED_BIN " ";
    for (const std::string& path : {std::string("/etc"), std::string("//usr/"), home, root + "/./home/"}) {
        const CommandRun r = shell(asUser + "'" + path + "'");
        EXPECT_EQ(r.status, 2) << path << "\n" << r.output;
        EXPECT_NE(r.output.find("tessivane-shred: '" + path + "' refused: "), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("give --allow-system-folder"), std::string::npos) << r.output;
    }
    const CommandRun inside = shell(asUser + "'" + home + "/notes'");
    EXPECT_EQ(inside.status, 3) << inside.output;
    const CommandRun allowed = shell(asUser + "--allow-system-folder '" + home + "'");
    EXPECT_EQ(allowed.status, 3) << allowed.output;
    EXPECT_EQ(readFile(home + "/notes"), "n");
}

// A folder of `count` small files.
void makeSmallFiles(const std::string& folder, int count)
{
    makeDir(folder);
    for (int i = 0; i < count; ++i)
        writeFile(folder + "/f" + std::to_string(i), std::to_string(i));
}

TEST_F(CliOutcomeTest, FewerThreadsThanWorkersAreMadeDoWithDownToNone)
{
    // The limit on processes counts threads; root is not held to it, so the
    // run is another user's. 1 leaves no thread beside the program's own.
    if (::geteuid() != 0 || ::access("/usr/bin/setpriv", X_OK) != 0 || ::access("/usr/bin/prlimit", X_OK) != 0)
        GTEST_SKIP() << "needs root, setpriv and prlimit to run as another user with a limit on threads";
    ::chmod(root.c_str(), 0755);
    for (const int threads : {1, 3, 16}) {
        const std::string top = root + "/t" + std::to_string(threads);
        makeSmallFiles(top, 40);
        const std::string log = top + ".log";
        if (std::system(("chown -R 65534:65534 '" + top + "' && chmod 777 '" + root + "'").c_str()) != 0)
            GTEST_SKIP() << "cannot hand the tree to another user";
        const CommandRun r = shell("setpriv --reuid=65534 --regid=65534 --clear-groups prlimit --nproc=" +
                                   std::to_string(threads) + " " TESSIVANE_SHRED_BIN " --yes --log='" + log + "' '" +
                                   top + "'");
        EXPECT_EQ(r.status, 0) << threads << "\n" << r.output;
        EXPECT_FALSE(exists(top)) << threads;
        EXPECT_TRUE(exists(log));
        EXPECT_EQ(readFile(log), "");
    }
}

TEST_F(CliOutcomeTest, ALimitedAddressSpaceStillShredsEveryFile)
{
    const std::string top = root + "/sel";
    makeSmallFiles(top, 80);
    const std::string log = root + "/run.log";
    const CommandRun r =
        shell("ulimit -v 1048576; " TESSIVANE_SHRED_BIN " --yes --log='" + log + "' '" + top + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_FALSE(exists(top));
    EXPECT_EQ(readFile(log), "");
}

TEST_F(CliOutcomeTest, AFewDescriptorsStillShredEveryFile)
{
    const std::string top = root + "/sel";
    // 24 leaves no room for a worker: every file at its own turn.
    const struct {
        const char* limit;
        int files;
    } cases[] = {{"100", 500}, {"24", 100}};
    for (const auto& [limit, files] : cases) {
        makeSmallFiles(top, files);
        const CommandRun r =
            shell(std::string("ulimit -n ") + limit + "; " TESSIVANE_SHRED_BIN " --yes -j 64 '" + top + "'");
        EXPECT_EQ(r.status, 0) << limit << "\n" << r.output.substr(0, 2000);
        EXPECT_EQ(r.output.find("Too many open files"), std::string::npos) << limit;
        EXPECT_FALSE(exists(top)) << limit;
    }
}

TEST_F(CliOutcomeTest, APathThatCannotBeTakenInIsInTheLogAndTheReportAndFailsTheRun)
{
    writeFile(root + "/a", "a");
    const std::string log = root + "/run.log";
    const std::string report = root + "/run.json";
    const Outcome o = runPiped({"--yes", "--report=" + report, "--log=" + log, "a", "missing"}, root);
    EXPECT_EQ(o.status, 1) << o.output;
    EXPECT_FALSE(exists(root + "/a"));
    EXPECT_EQ(readFile(log), "Error attempting to delete file '" + root + "/missing'.|No such file or directory\n");
    const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(readFile(report))).object();
    EXPECT_EQ(json.value("outcome").toString(), "failed");
    const QJsonArray notTaken = json.value("notTaken").toArray();
    ASSERT_EQ(notTaken.size(), 1);
    EXPECT_EQ(notTaken[0].toObject().value("path").toString().toStdString(), root + "/missing");
    EXPECT_EQ(notTaken[0].toObject().value("reason").toString(), "No such file or directory");
    EXPECT_NE(json.value("summary").toString().indexOf("1 path could not be taken in"), -1);
    if (shell("python3 -c 'import jsonschema'").status == 0) {
        const CommandRun valid = shell("python3 -c 'import json,jsonschema,sys; "
                                       "jsonschema.validate(json.load(open(sys.argv[2])), json.load(open(sys.argv[1])))' '" +
                                       std::string(REPORT_SCHEMA) + "' '" + report + "'");
        EXPECT_EQ(valid.status, 0) << valid.output;
    }
}

// One random pass, as current guidance asks of modern disks; a relative
// path is recorded as the absolute path it names.
TEST_F(CliOutcomeTest, OnePassIsAllowedAndTheReportRecordsAbsolutePaths)
{
    makeDir(root + "/data");
    writeFile(root + "/data/a", std::string(5000, 'a'));
    const std::string report = root + "/run.json";
    const Outcome o = runPiped({"--yes", "-n", "1", "--report=" + report, "data/../data/a"}, root);
    EXPECT_EQ(o.status, 0) << o.output;
    EXPECT_FALSE(exists(root + "/data/a"));
    const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(readFile(report))).object();
    EXPECT_EQ(json.value("passes").toInt(), 1);
    EXPECT_EQ(json.value("patterns").toArray(), QJsonArray{"random"});
    const QJsonArray items = json.value("items").toArray();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].toObject().value("path").toString().toStdString(), root + "/data/a");
}

TEST_F(CliOutcomeTest, AReportOrLogThatCannotBeWrittenStopsTheRunBeforeAnythingChanges)
{
    const std::string a = root + "/sel/a";
    makeDir(root + "/sel");
    writeFile(a, "a");
    makeDir(root + "/locked");
    const std::string log = root + "/run.log";
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const std::vector<Case> cases = {
        {{"--report=", a}, "--report needs the name of a file"},
        {{"--log=", a}, "--log needs the name of a file"},
        {{"--log=" + root + "/sel/run.log", root + "/sel"}, "inside a folder to be shredded"},
        {{"--log=" + log, "--report=" + root + "/./run.log", a}, "the log and the report must be two files"},
        {{"--log=" + log, "--free-space=" + root}, "--free-space writes no --log"},
        {{"--report=" + root + "/r.json", "--free-space=" + root}, "--free-space writes no --report"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "--yes");
        const Outcome o = runPiped(args);
        EXPECT_EQ(o.status, 2) << c.says << "\n" << o.output;
        EXPECT_NE(o.output.find(c.says), std::string::npos) << o.output;
        EXPECT_EQ(readFile(a), "a") << c.says;
        EXPECT_FALSE(exists(log)) << c.says;
    }

    // A folder where no file can be made (immutable: root too is refused):
    // found before the run, and the log made for it goes again.
    const ImmutableGuard locked(root + "/locked");
    if (!locked.active())
        GTEST_SKIP() << "the file system has no immutable flag";
    const Outcome o = runPiped({"--yes", "--log=" + log, "--report=" + root + "/locked/r.json", a});
    EXPECT_EQ(o.status, 2) << o.output;
    EXPECT_NE(o.output.find("cannot write the report to '" + root + "/locked/r.json': cannot create a file in its "
                            "folder: Operation not permitted; nothing was changed"),
              std::string::npos)
        << o.output;
    EXPECT_EQ(readFile(a), "a");
    EXPECT_FALSE(exists(log));
}

TEST_F(CliOutcomeTest, ADryRunChangesNoFoldersMode)
{
    // Another user's own folder without any access: the run would give
    // itself the owner's bits to list it; a dry run must not, even briefly.
    if (::geteuid() != 0 || ::access("/usr/bin/setpriv", X_OK) != 0)
        GTEST_SKIP() << "needs root and setpriv to run as another user";
    ::chmod(root.c_str(), 0755);
    const std::string top = root + "/mine";
    makeDir(top);
    makeDir(top + "/shut");
    writeFile(top + "/shut/f", "f");
    if (std::system(("chown -R 65534:65534 '" + top + "'").c_str()) != 0)
        GTEST_SKIP() << "cannot hand the tree to another user";
    ::chmod((top + "/shut").c_str(), 0);
    struct stat before {};
    ASSERT_EQ(::stat((top + "/shut").c_str(), &before), 0);
    const Outcome o = runPiped({"--reuid=65534", "--regid=65534", "--clear-groups", TESSIVANE_SHRED_BIN, "--dry-run", top},
                               {}, "/usr/bin/setpriv");
    EXPECT_EQ(o.status, 0) << o.output;
    struct stat after {};
    ASSERT_EQ(::stat((top + "/shut").c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0u);
    EXPECT_EQ(after.st_ctim.tv_sec, before.st_ctim.tv_sec);
    EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
    EXPECT_EQ(o.output.find(top + "/shut/f"), std::string::npos) << o.output;
    ::chmod((top + "/shut").c_str(), 0755);
}

TEST_F(CliOutcomeTest, AMountPointDeepInsideAChosenFolderHasOneLineTriedOnce)
{
    const std::string deep = root + "/a/b/c/d/m";
    ASSERT_EQ(std::system(("mkdir -p '" + deep + "'").c_str()), 0);
    const ScopedMount mounted("-t tmpfs -o size=1M tmpfs", deep);
    if (!mounted.ok())
        GTEST_SKIP() << "needs root to mount a file system";
    writeFile(deep + "/inside", "inside");
    const Outcome o = runPiped({"--yes", root + "/a"});
    EXPECT_EQ(o.status, 1) << o.output;
    const std::string line = "tessivane-shred: cannot remove folder '" + deep + "': another file system is mounted there";
    const std::size_t first = o.output.find(line);
    ASSERT_NE(first, std::string::npos) << o.output;
    EXPECT_EQ(o.output.find(line, first + 1), std::string::npos) << o.output;
    EXPECT_EQ(o.output.find("(tried"), std::string::npos) << o.output;
    EXPECT_EQ(readFile(deep + "/inside"), "inside");
}

} // namespace

#ifdef FAULT_SHIM
namespace {

// One call failing on one item, and what the run must then say of it.
struct ReasonCase {
    const char* call;  // the shim's name of the call
    const char* name;  // the item the call fails on ("": whichever comes)
    int at;            // which such call fails
    const char* after; // counted only after the first call of this kind ("": from the start)
    int errnum;
    const char* whose; // the item whose line gives the reason, under the root
    const char* says;  // in that line, the log and the report
};

class FaultReasonTest : public TempFolderTest, public ::testing::WithParamInterface<ReasonCase> {};

// The names of a folder's items, as they are now.
std::vector<std::string> itemsIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const QString& name : QDir(QString::fromStdString(folder))
                                   .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        names.push_back(name.toStdString());
    return names;
}

// The reasons of the report's records about one path.
std::string reportedReasons(const std::string& report, const std::string& path)
{
    std::string reasons;
    const QJsonObject doc = QJsonDocument::fromJson(QByteArray::fromStdString(readFile(report))).object();
    for (const QJsonValue& item : doc["items"].toArray())
        if (item.toObject()["path"].toString().toStdString() == path)
            for (const QJsonValue& record : item.toObject()["records"].toArray())
                reasons += record.toObject()["reason"].toString().toStdString() + "\n";
    return reasons;
}

} // namespace

// A failure on the way gives its own cause: a folder that could not be read
// when the list was made is not said to hold newcomers, the run's own file
// left under its hiding name is not something that appeared, and a file
// whose last steps failed is not said to be something else.
TEST_P(FaultReasonTest, TheLineGivesTheRealCause)
{
    const ReasonCase& c = GetParam();
    const std::string sel = root + "/sel";
    makeDir(sel);
    makeDir(sel + "/sub");
    writeFile(sel + "/f", std::string(64 << 10, 'f'));
    writeFile(sel + "/sub/g", "g");
    // Two chosen names of one file: g's turn comes first.
    ASSERT_EQ(::link((sel + "/sub/g").c_str(), (sel + "/h").c_str()), 0);
    const std::string report = root + "/run.json";
    const std::string log = root + "/run.log";
    const Outcome r = runShredWithShim(c.call, c.name, c.at, c.errnum,
                                       {"--yes", "-j", "1", "--report=" + report, "--log=" + log, sel}, c.after);
    EXPECT_EQ(r.status, 1) << r.output;
    const std::string whose = root + "/" + c.whose;
    std::string says = c.says;
    if (const std::size_t at = says.find("ROOT"); at != std::string::npos)
        says.replace(at, 4, root);
    // The hiding name is the one item left in the folder.
    if (const std::size_t at = says.find("HIDDEN"); at != std::string::npos) {
        const std::vector<std::string> left = itemsIn(whose);
        ASSERT_EQ(left.size(), 1U) << r.output;
        says.replace(at, 6, left.front());
    }
    const std::string line = "'" + whose + "': " + says;
    EXPECT_NE(r.output.find(line), std::string::npos) << r.output;
    EXPECT_NE(readFile(log).find(says), std::string::npos) << readFile(log);
    EXPECT_NE(reportedReasons(report, whose).find(says), std::string::npos) << readFile(report);
    for (const char* wrong : {"appeared after the list was made", "replaced", "put back"}) {
        EXPECT_EQ(r.output.find(wrong), std::string::npos) << r.output;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FaultReasonTest,
    ::testing::Values(
        // The folder cannot be read, or the sub-folder opened, while the list is made.
        ReasonCase{"getdents64", "sel", 1, "", EIO, "sel",
                   "its contents could not be read when the list was made (Input/output error)"},
        ReasonCase{"openat2", "sub", 1, "", EIO, "sel/sub",
                   "its contents could not be read when the list was made (Input/output error)"},
        // The overwritten file cannot be removed under its hiding name.
        ReasonCase{"unlinkat", "", 1, "", EIO, "sel/sub",
                   "it still holds the chosen file that could not be removed, now named 'HIDDEN'"},
        // The overwritten file cannot be emptied: it keeps its name.
        ReasonCase{"ftruncate", "f", 1, "", EIO, "sel/f",
                   "cannot truncate: Input/output error; the file's content was overwritten, but its name remains"},
        // One name of a file with two cannot be opened: the file is not
        // wiped through the other, whose line says why.
        ReasonCase{"openat2", "g", 1, "", EIO, "sel/h",
                   "not shredded: its other chosen name 'ROOT/sel/sub/g' could not be shredded; the file was left as "
                   "it was"},
        // The hiding name seems empty right after the rename: what is given
        // its name back is the overwritten file itself, not another item.
        ReasonCase{"fstatat", "", 1, "renameat2", ENOENT, "sel/sub/g",
                   "cannot examine the file under its hiding name: No such file or directory; the file's content was "
                   "overwritten, but its name remains"}),
    [](const auto& info) { return std::string(info.param.call) + "_" + std::to_string(info.index); });
#endif // FAULT_SHIM
