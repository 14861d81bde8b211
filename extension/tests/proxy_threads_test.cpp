/*
 * A second thread opens, moves and closes line entities through proxies while the main thread
 * processes Qt events and reads the same vertices. The end positions then show whether a write was
 * lost.
 */
#include "proxy_fixture.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <atomic>
#include <thread>

namespace {

QCoreApplication& application()
{
    // QCoreApplication keeps referring to argc and argv, so both are static and live as long as
    // the application object.
    static int argc = 1;
    static char name[] = "proxy_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

class ProxyThreadTest : public ProxyTest {};

// What a redraw reads of every entity.
double walkEntities(const DrawingData& drawing)
{
    double sum = 0;
    for (const EntityPtr& entity : drawing.model.entities)
        for (int i = 0; i < entity->vertices.count; ++i)
            sum += entity->vertices[i].x + entity->extent.maxX;
    return sum;
}

TEST_F(ProxyThreadTest, ModuleThreadOpensAndClosesWhileTheViewRedraws)
{
    application();
    constexpr int Lines = 100;
    constexpr int Rounds = 100000;
    for (int i = 0; i < Lines; ++i)
        addLineEntity(0, i, 1, i);
    std::atomic<bool> done{false};
    // A plain int is enough, since the main thread reads it only after join().
    int written = 0;
    std::thread module([&] {
        for (int i = 0; i < Rounds; ++i) {
            TvDbObject* object = nullptr;
            tvdbOpenObject(object, i % Lines, 1);
            if (object == nullptr)
                continue;
            object->points.getAt(1).x += 1;
            object->close();
            ++written;
        }
        done = true;
    });
    double seen = 0;
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        seen += walkEntities(drawing);
    }
    module.join();
    EXPECT_GT(seen, 0.0);
    EXPECT_EQ(written, Rounds);
    for (int i = 0; i < Lines; ++i) {
        const mmObject* line = entity(i);
        // Each line gets 100000 / 100 = 1000 increments, so x ends at 1 + 1000 = 1001, which a
        // double holds exactly.
        EXPECT_EQ(line->vertices[1].x, 1.0 + Rounds / Lines) << i;
        EXPECT_EQ(line->openMode, 0);
    }
}

} // namespace
