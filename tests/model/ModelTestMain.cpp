#include <QCoreApplication>
#include <gtest/gtest.h>

// The model's signals are delivered by this thread's event loop, as the
// windows' thread delivers them in the program; no display is needed.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
