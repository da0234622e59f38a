/*
 * Checks the holder of the editor's images, which its users share through counted acquire and
 * release calls. The first acquire makes the holder, later ones return the same pointer, and the
 * last release drops the holder's reference to the images. The holder outlives a single test if a
 * user is left over, so each test ends by releasing what it acquired.
 */
#include "editor/bitmap_manager.h"

#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <vector>

#include "gui/cbitmap.h"
#include "resources/embedded.h"

namespace {

// Image id sits at index id - 1. The pointers are borrowed: no reference is added, so they are
// good only while the holder or somebody else keeps the images.
std::array<CBitmap*, kLastImageId> allImages(CBitmapManager* manager) {
    std::array<CBitmap*, kLastImageId> images{};
    for (long id = 1; id <= kLastImageId; ++id) images[id - 1] = manager->getBitmap(id);
    return images;
}

// Two ids stand for the whole set here; absent data comes back with size 0.
bool imagesPresent() { return findEmbeddedResource(1).size > 0 && findEmbeddedResource(25).size > 0; }

TEST(BitmapManager, SharedByEveryUserDecodedOnceAndDroppedWithTheLast) {
    CBitmapManager* first = acquireBitmapManager();
    ASSERT_NE(first, nullptr);
    const auto images = allImages(first);
    for (long id = 1; id <= kLastImageId; ++id) {
        ASSERT_NE(images[id - 1], nullptr) << id;
        EXPECT_EQ(images[id - 1]->getNbReference(), 1) << id;  // the holder's one reference
        for (long other = 1; other < id; ++other) EXPECT_NE(images[id - 1], images[other - 1]);
    }
    EXPECT_EQ(first->getBitmap(0), nullptr);
    EXPECT_EQ(first->getBitmap(kLastImageId + 1), nullptr);
    EXPECT_EQ(first->getBitmap(-1), nullptr);

    // A second user decodes nothing: the same holder and the same objects.
    CBitmapManager* second = acquireBitmapManager();
    EXPECT_EQ(second, first);
    EXPECT_EQ(allImages(second), images);
    for (CBitmap* image : images) EXPECT_EQ(image->getNbReference(), 1);

    // A view holding an image keeps it past the holder.
    CBitmap* held = images[bmpKnobGain - 1];
    // This extra reference lets the object outlive the holder, for the comparisons further down.
    held->remember();
    releaseBitmapManager();
    EXPECT_EQ(held->getNbReference(), 2);  // one user left: nothing released
    releaseBitmapManager();
    EXPECT_EQ(held->getNbReference(), 1);  // the holder dropped its reference

    // A later first user decodes anew.
    CBitmapManager* again = acquireBitmapManager();
    // held is still alive, so a new image cannot get its address by chance. Without the reference
    // taken above, different pointers would prove nothing.
    EXPECT_NE(again->getBitmap(bmpKnobGain), held);
    for (CBitmap* image : allImages(again)) EXPECT_EQ(image->getNbReference(), 1);
    EXPECT_EQ(again->getBitmap(bmpKnobGain)->getHeight(), held->getHeight());
    // Gives up the last reference; held must not be used from here on.
    held->forget();
    releaseBitmapManager();
    releaseBitmapManager();  // an unmatched release changes nothing
    CBitmapManager* after = acquireBitmapManager();
    ASSERT_NE(after, nullptr);
    releaseBitmapManager();
}

TEST(BitmapManager, ImagesHaveTheSizesOfTheArtwork) {
    // Skipping comes before the acquire, so no user is left behind.
    if (!imagesPresent()) GTEST_SKIP() << "the editor images are not built in";
    CBitmapManager* manager = acquireBitmapManager();
    const struct {
        long id;
        CCoord width, height;
    } sizes[] = {{bmpBackground, 409, 273},  {bmpKnobGain, 56, 11088}, {bmpKnobDry, 60, 11880},
                 {bmpKnobSmall, 33, 5160},   {bmpPointer, 48, 9552},   {bmpSelectMono, 38, 39},
                 {bmpHelpPicture, 361, 264}, {bmpEmpty, 9, 9},         {bmpManualLink, 138, 146},
                 {bmpSelectStereo, 38, 39},  {bmpStereoMark, 46, 12}};
    for (const auto& s : sizes) {
        EXPECT_EQ(manager->getBitmap(s.id)->getWidth(), s.width) << s.id;
        EXPECT_EQ(manager->getBitmap(s.id)->getHeight(), s.height) << s.id;
    }
    releaseBitmapManager();
}

// The main thread stays a user throughout, so the count cannot fall to zero between the threads'
// calls and each acquire has to return its pointer.
TEST(BitmapManager, UsersOnSeveralThreadsShareOneHolder) {
    CBitmapManager* mine = acquireBitmapManager();
    std::vector<std::thread> threads;
    std::array<bool, 8> same{};
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([t, mine, &same] {
            bool ok = true;
            for (int i = 0; i < 200; ++i) {
                ok = ok && acquireBitmapManager() == mine;
                releaseBitmapManager();
            }
            // Each thread writes its own element only, and the results are read after the joins,
            // so no lock is needed.
            same[t] = ok;
        });
    for (std::thread& t : threads) t.join();
    for (bool ok : same) EXPECT_TRUE(ok);
    EXPECT_EQ(mine->getBitmap(bmpBackground)->getNbReference(), 1);
    releaseBitmapManager();
}

}  // namespace
