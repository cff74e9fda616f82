/*
 * Tests PictureStore ids: identical bytes map to one id whether added from memory or from a file;
 * a picture added only from files is freed by release, and its id is not reused; a picture also
 * added with add stays after release. Undecodable or missing input gives id 0 and leaves the store
 * empty. Each fixture writes its files into a temporary folder of its own.
 */
#include "canvas/picture_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/temp_files.h"
#include "unit/formats/test_pictures.h"

namespace torvane {
namespace {

class PictureStoreTest : public testing::Test {
 protected:
  // In a folder of the test's own: CTest runs the cases side by side.
  std::string write(const std::string& name, const Bytes& file) {
    const std::string path = folder_.path + "/" + name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
    return path;
  }

  PictureStore store;
  const Bytes red = test::makeBmp(RasterImage(3, 2, 0xFFFF0000u), 24);
  const Bytes blue = test::makeBmp(RasterImage(2, 3, 0xFF0000FFu), 24);
  test::TempDir folder_;
};

TEST_F(PictureStoreTest, PicturesFromFilesAreFreedOnReleaseAndTheirIdsNeverComeBack) {
  const PictureId first = store.addFile(write("store_red.bmp", red));
  ASSERT_NE(first, 0);
  // Sharing is by content: a second path holding the same bytes returns the first id.
  EXPECT_EQ(store.addFile(write("store_red_again.bmp", red)), first);  // same bytes, same picture
  EXPECT_EQ(store.size(), 1u);

  store.release(first);
  EXPECT_EQ(store.find(first), nullptr);
  EXPECT_EQ(store.size(), 0u);

  const PictureId second = store.addFile(write("store_red.bmp", red));
  // The freed id is not handed out again for the same bytes.
  EXPECT_NE(second, first);
  ASSERT_NE(store.find(second), nullptr);
  EXPECT_EQ(store.find(second)->width, 3);
}

TEST_F(PictureStoreTest, SharedPicturesStayWhateverIsReleased) {
  const PictureId own = store.add(blue);
  const PictureId chosen = store.addFile(write("store_blue.bmp", blue));
  EXPECT_EQ(chosen, own);  // the user chose a file holding the program's own picture
  const PictureId fromFile = store.addFile(write("store_red.bmp", red));
  // add and addFile on the same bytes share one picture, and the add keeps it through the releases
  // below.
  EXPECT_EQ(store.add(red), fromFile);  // now shared as well

  // Ids 0, -1 and 99 name nothing, and releasing them changes nothing.
  for (PictureId id : {own, fromFile, PictureId{0}, PictureId{-1}, PictureId{99}}) {
    store.release(id);
  }
  EXPECT_NE(store.find(own), nullptr);
  EXPECT_NE(store.find(fromFile), nullptr);
  EXPECT_EQ(store.size(), 2u);
}

TEST_F(PictureStoreTest, WhatDoesNotDecodeIsNoPicture) {
  EXPECT_EQ(store.add({}), 0);
  // 'BM' followed by too few bytes for a header.
  EXPECT_EQ(store.add(Bytes{'B', 'M', 0, 0, 0, 0, 0}), 0);
  EXPECT_EQ(store.addFile(write("store_text.bmp", Bytes{'h', 'e', 'l', 'l', 'o', '!'})), 0);
  EXPECT_EQ(store.addFile(folder_.path + "/store_missing.bmp"), 0);
  EXPECT_EQ(store.size(), 0u);
}

}  // namespace
}  // namespace torvane
