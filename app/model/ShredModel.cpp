#include "app/model/ShredModel.h"

#include "app/model/RunCounts.h"
#include "shred/report/erasurereport.h"

#include "shred/system/errors.h"

#include <QEventLoop>
#include <QMetaObject>
#include <exception>
#include <thread>

namespace tessivane::model {

ShredModel::ShredModel(QObject* parent) : QObject(parent) {}

void ShredModel::offThread(const std::function<void(Intake&)>& work)
{
    QEventLoop loop;
    std::exception_ptr failure;
    std::thread walker([&] {
        try {
            Intake intake(m_list);
            work(intake);
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    walker.join();
    emit listChanged();
    if (failure)
        std::rethrow_exception(failure);
}

std::vector<TakeResult> ShredModel::takeArguments(const std::vector<std::string>& arguments)
{
    std::vector<TakeResult> results;
    offThread([&](Intake& intake) { results = intake.TakeArguments(arguments); });
    return results;
}

TakeResult ShredModel::takePath(const std::string& path)
{
    TakeResult result;
    offThread([&](Intake& intake) { result = intake.TakePath(path); });
    return result;
}

bool ShredModel::setChecked(std::string_view key, bool checked)
{
    try {
        m_list.Item(key).setDelete(checked);
    } catch (const NotFoundError&) {
        return false;
    }
    emit listChanged();
    return true;
}

std::size_t ShredModel::filesToShred() const { return FilesToShred(m_list); }

void ShredModel::setRunResult(ErrorLog log, RunSummary summary)
{
    m_log = std::move(log);
    m_lastRun = std::move(summary);
}

void ShredModel::setReportFile(std::string path, bool replace)
{
    m_reportFile = std::move(path);
    m_replaceReport = replace;
}

std::optional<std::string> ShredModel::reportRefusal() const
{
    if (m_reportFile.empty())
        return std::nullopt;
    return ReportPathRefusal(m_reportFile, m_list, m_replaceReport);
}

std::optional<std::string> ShredModel::writeReport() const
{
    if (m_reportFile.empty())
        return std::nullopt;
    return WriteReportFile(m_reportFile, m_report ? m_report : WriterOf({}), m_replaceReport);
}

std::string ShredModel::report() const
{
    return m_report ? ReportText(m_report) : std::string();
}

} // namespace tessivane::model
