// Tests social/picture_downloader.h through its three owners (social/fb_connector.h,
// social/moreapps_resource.h, social/house_ad_resource.h) against a loopback picture server.
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "picture_server.h"
#include "platform/base/log.h"
#include "platform/base/settings.h"
#include "platform/scene/texture.h"
#include "platform/sys/threads.h"
#include "social/fb_sprite.h"
#include "social/house_ad_resource.h"
#include "social/moreapps_resource.h"
#include "social_fixture.h"

namespace {

// The picture server is new for each test, but the three owners are shared objects that outlive
// it. SetUp and TearDown therefore both empty them, so that a cached picture or a waiting entry
// cannot reach the next test.
class Pictures : public SocialTest {
 protected:
  void SetUp() override {
    SocialTest::SetUp();
    ASSERT_TRUE(server.start());
    // At a scale factor of 2 the loading pictures measure half their pixels in points: 100 x 100
    // becomes 50 x 50, 120 x 120 becomes 60 x 60 and 560 x 700 becomes 280 x 350. The size checks
    // below rest on these numbers.
    tp.director().setContentScaleFactor(2);
    tp.assets().add("facebook_imageblank.png", 100, 100);
    tp.assets().add("moreapps_icon_loading.png", 120, 120);
    tp.assets().add("housead_loading.png", 560, 700);
    // The server picks its port in start(), so its address can be set only after that.
    pf::settings::set(pf::settings::kPictureHost, server.base());
    for (PictureDownloader* d : owners()) ASSERT_TRUE(d->forgetPictures()) << "an owner left busy";
  }
  // The order matters. Threads may start again first, so that a waiting queue can run; held
  // answers are then let go, and settle() drains the owners before their pictures are dropped. The
  // server stops only after that, while nothing is asking it for a picture.
  void TearDown() override {
    pf::forceThreadStartFailure(false);
    server.release();
    settle();
    for (PictureDownloader* d : owners()) d->forgetPictures();
    server.stop();
    pf::settings::reset();
  }

  static std::vector<PictureDownloader*> owners() {
    return {FBConnector::get(), MoreappsResource::sharedInstance(), HouseAdResource::sharedInstance()};
  }
  // Frames until no owner has work left (bounded).
  bool settle() {
    return tp.stepUntil(
        [] {
          for (PictureDownloader* d : owners())
            if (!d->isIdle()) return false;
          return true;
        },
        60000);
  }
  std::string url(const std::string& path) const { return server.base() + path; }
  DownImg* icon(const std::string& path) {
    // Null when the resource returns null or a sprite of another type. Callers that use the result
    // without a check rely on getting a DownImg.
    return dynamic_cast<DownImg*>(MoreappsResource::sharedInstance()->getProfileSprite(url(path)));
  }

  PictureServer server;
};

// A downloaded picture keeps its decoded pixels.
bool holdsPicture(const pf::Sprite* s, int w, int h) {
  // A null sprite or one without a texture counts as holding no picture, so callers may pass
  // either.
  pf::Texture* t = s ? s->texture() : nullptr;
  // Sizes are compared in pixels, not points, so the scale factor of 2 does not enter: a 60 x 40
  // file is checked as 60 x 40.
  return t && t->image() && t->pixelSize().width == float(w) && t->pixelSize().height == float(h);
}

struct DownloadCase {
  const char* name;
  std::string address;  // a path on the server, or a whole address
  bool picture;
  // Rows whose picture is false leave these at 0; the test reads them only when a picture is
  // expected.
  int width = 0, height = 0;
};
// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const DownloadCase& c, std::ostream* os) {
  *os << c.name;
}

class Downloads : public Pictures, public ::testing::WithParamInterface<DownloadCase> {};

// Each case asks for its own address and then for a good one. The second picture can arrive only
// if the queue moves on after the first entry, whatever became of that.
TEST_P(Downloads, AnIconGetsItsPictureOrKeepsTheLoadingOneAndTheQueueGoesOn) {
  const DownloadCase& c = GetParam();
  // The server sends a few bytes for this path and then waits for a release that comes only in
  // TearDown. The downloader's own time limit has to end the transfer, and a short one keeps the
  // test brief.
  if (c.address == "/slow") pf::settings::set(pf::settings::kPictureTime, "2");
  // The table is built before any server has a port, so it holds paths. An entry without a leading
  // slash, such as the file address, goes through unchanged.
  std::string address = c.address[0] == '/' ? url(c.address) : c.address;
  auto* img = dynamic_cast<DownImg*>(MoreappsResource::sharedInstance()->getProfileSprite(address));
  ASSERT_NE(img, nullptr);
  // No scene holds this sprite; the Ref keeps it alive while settle() runs frames.
  pf::Ref<DownImg> keep(img);
  DownImg* next = icon("/png/10x10/next.png");
  pf::Ref<DownImg> keepNext(next);
  ASSERT_TRUE(settle());
  EXPECT_EQ(img->downloaded(), c.picture);
  if (c.picture) {
    EXPECT_TRUE(holdsPicture(img, c.width, c.height));
  } else {
    EXPECT_EQ(img->texture()->key(), "moreapps_icon_loading.png");
  }
  EXPECT_EQ(img->contentSize(), pf::Size(60, 60)) << "the loading icon's size either way";
  EXPECT_TRUE(next->downloaded()) << "a failed entry stops nothing";
  EXPECT_FALSE(MoreappsResource::sharedInstance()->isDownloading());
}

// Several rows sit on either side of a limit: 1024 x 1024 is accepted and 1025 x 1 refused, five
// redirects are followed and six are not. The names become part of the test names, where
// GoogleTest allows no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Pictures, Downloads,
    ::testing::Values(
        DownloadCase{"Png", "/png/60x40/a.png", true, 60, 40},
        DownloadCase{"Jpeg", "/jpeg/b.jpg", true, 40, 30},
        DownloadCase{"LargestAllowed", "/png/1024x1024/c.png", true, 1024, 1024},
        DownloadCase{"FiveRedirects", "/hops/5", true, 50, 50}, DownloadCase{"NotFound", "/missing", false},
        DownloadCase{"OverOneMebibyte", "/huge", false}, DownloadCase{"Stalled", "/slow", false},
        DownloadCase{"RedirectLoop", "/loop", false}, DownloadCase{"SixRedirects", "/hops/6", false},
        DownloadCase{"RedirectToAFile", "/tofile", false}, DownloadCase{"GarbageBytes", "/garbage", false},
        DownloadCase{"PngClaimingAHugeSize", "/claims/100000x100000", false},
        DownloadCase{"OneSideOver1024", "/png/1025x1/d.png", false},
        DownloadCase{"EmptyBody", "/empty", false},
        DownloadCase{"NotAWebAddress", "file:///etc/hostname", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pictures, ARedirectLoopStopsAfterFiveRedirects) {
  pf::Ref<DownImg> img(icon("/loop"));
  ASSERT_TRUE(settle());
  // The path redirects to itself, so each redirect that is followed adds a hit to the same
  // counter: 1 + 5 = 6.
  EXPECT_EQ(server.hits("/loop"), 6) << "the first request and five redirects";
}

TEST_F(Pictures, AHostThatFailsItsTlsCheckFailsItsOwnEntryOnly) {
  std::string dir = tp.writablePath();
  // The certificate is its own issuer, so no trusted authority vouches for it and the client's
  // check has to fail. The test needs the openssl command-line tool and stops at the next
  // assertion without it.
  std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout " + dir +
                    "key.pem -out " + dir + "cert.pem >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  PictureServer selfSigned(dir + "cert.pem", dir + "key.pem");
  ASSERT_TRUE(selfSigned.start());
  pf::Ref<DownImg> refused(dynamic_cast<DownImg*>(
      MoreappsResource::sharedInstance()->getProfileSprite(selfSigned.base() + "/png/10x10/tls.png")));
  pf::Ref<DownImg> next(icon("/png/10x10/after.png"));
  ASSERT_TRUE(settle());
  EXPECT_FALSE(refused->downloaded());
  // Hits are counted in the request handlers, which run only after the TLS handshake. A count of 0
  // therefore means that the client broke off during the handshake.
  EXPECT_EQ(selfSigned.totalHits(), 0) << "refused before any request";
  EXPECT_TRUE(next->downloaded());
  selfSigned.stop();
}

TEST_F(Pictures, OneTransferPerAddressAndThenACachedSpriteOnTheSameTexture) {
  FBConnector* fb = FBConnector::get();
  pf::Ref<pf::Sprite> first(fb->getProfileSprite("1001", 50, 50));
  pf::Ref<pf::Sprite> second(fb->getProfileSprite("1001", 50, 50));
  auto* a = dynamic_cast<FBSprite*>(first.get());
  auto* b = dynamic_cast<FBSprite*>(second.get());
  // Two requests made before the picture arrives give two separate placeholders, and both wait for
  // the one transfer.
  ASSERT_TRUE(a && b && a != b);
  EXPECT_EQ(a->url(), server.base() + "/1001/picture?type=square");
  ASSERT_TRUE(settle());
  EXPECT_EQ(server.hits("/1001/picture"), 1);
  EXPECT_EQ(server.lastQuery(), "type=square");
  EXPECT_EQ(server.lastUserAgent(), "libcurl-agent/1.0");
  ASSERT_TRUE(a->downloaded() && b->downloaded());
  EXPECT_TRUE(holdsPicture(a->realSprite(), 50, 50));
  EXPECT_EQ(a->realSprite()->texture(), b->realSprite()->texture());
  // Here the picture becomes a child of the placeholder, whereas a DownImg takes the picture as
  // its own texture.
  EXPECT_EQ(a->childCount(), 1u);
  EXPECT_EQ(a->realSprite()->zOrder(), 2);
  EXPECT_EQ(a->realSprite()->position(), pf::Point(25, 25)) << "centred on the 50 x 50 point placeholder";

  pf::Sprite* third = fb->getProfileSprite("1001", 50, 50);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(dynamic_cast<FBSprite*>(third), nullptr) << "a plain sprite";
  EXPECT_EQ(third->texture(), a->realSprite()->texture());
  // Running the queue dry first gives an unwanted second transfer time to reach the server, so the
  // count below would show it.
  ASSERT_TRUE(settle());
  EXPECT_EQ(server.hits("/1001/picture"), 1);
}

// The expected scales fit floor(points x window width / 320) / 50, where 50 is the served
// picture's side. For 33 points on 480 pixels that is 33 x 1.5 = 49.5, floored to 49, and 49 / 50
// = 0.98; for 20 points it is 30 / 50 = 0.6.
TEST_F(Pictures, TheProfileScaleComesFromTheWindowWidthForEachRequest) {
  struct Row {
    const char* name;
    float windowWidth;
    int width, height;
    float scaleX, scaleY;
  } rows[] = {
      {"50 points on 640 pixels", 640, 50, 50, 2.0f, 2.0f},
      {"50 points on 480 pixels", 480, 50, 50, 1.5f, 1.5f},
      {"25 points on 640 pixels", 640, 25, 25, 1.0f, 1.0f},
      {"33 x 20 points on 480 pixels", 480, 33, 20, 0.98f, 0.6f},  // floor(49.5) = 49
  };
  int id = 700;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    tp.director().view()->setFrameSize(r.windowWidth, r.windowWidth * 1.5f);
    // Each row needs an id of its own. A repeated id would already be cached and come back as a
    // plain sprite, and the cast below would give null.
    pf::Ref<pf::Sprite> s(FBConnector::get()->getProfileSprite(std::to_string(++id), r.width, r.height));
    auto* p = dynamic_cast<FBSprite*>(s.get());
    ASSERT_NE(p, nullptr);
    // The scale is already fixed at the request; after the download the same values must show on
    // the real sprite.
    EXPECT_FLOAT_EQ(p->realScaleX(), r.scaleX);
    EXPECT_FLOAT_EQ(p->realScaleY(), r.scaleY);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(p->downloaded());
    EXPECT_FLOAT_EQ(p->realSprite()->scaleX(), r.scaleX);
    EXPECT_FLOAT_EQ(p->realSprite()->scaleY(), r.scaleY);
  }
  // The same picture asked for at another size is scaled for that size.
  tp.director().view()->setFrameSize(640, 960);
  // Id 701 was fetched by the first row for 50 points at scale 2. Asked for at 25 points it comes
  // from the cache with 25 x 2 / 50 = 1, so the scale belongs to the request and not to the stored
  // picture.
  pf::Sprite* small = FBConnector::get()->getProfileSprite("701", 25, 25);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(dynamic_cast<FBSprite*>(small), nullptr);
  EXPECT_FLOAT_EQ(small->scaleX(), 1.0f);
  EXPECT_FLOAT_EQ(small->scaleY(), 1.0f);
}

TEST_F(Pictures, AProfileIdThatIsNotValidGetsTheLoadingPictureAndNoTransfer) {
  for (const char* id : {"../../etc", "1?x=y", "", "1 2"}) {
    pf::Sprite* s = FBConnector::get()->getProfileSprite(id, 50, 50);
    auto* p = dynamic_cast<FBSprite*>(s);
    ASSERT_NE(p, nullptr) << id;
    EXPECT_EQ(p->texture()->key(), "facebook_imageblank.png");
    // An empty address marks a placeholder that waits for nothing, and the entry count below
    // confirms that none was queued for it.
    EXPECT_EQ(p->url(), "");
  }
  ASSERT_TRUE(settle());
  EXPECT_EQ(server.totalHits(), 0);
  EXPECT_EQ(FBConnector::get()->entryCount(), 0u);
}

TEST_F(Pictures, ThreeIconsOfWhichTheSecondFails) {
  pf::Ref<DownImg> a(icon("/png/20x20/one.png"));
  pf::Ref<DownImg> b(icon("/missing"));
  pf::Ref<DownImg> c(icon("/png/30x30/three.png"));
  ASSERT_TRUE(settle());
  EXPECT_TRUE(holdsPicture(a.get(), 20, 20));
  EXPECT_FALSE(b->downloaded());
  EXPECT_EQ(b->texture()->key(), "moreapps_icon_loading.png");
  EXPECT_TRUE(holdsPicture(c.get(), 30, 30));
  EXPECT_FALSE(MoreappsResource::sharedInstance()->isDownloading());

  // A failed address is tried again at its next request.
  pf::Ref<DownImg> again(icon("/missing"));
  ASSERT_TRUE(settle());
  // One hit for each of the two requests: the downloader does not retry a failed address by
  // itself.
  EXPECT_EQ(server.hits("/missing"), 2);
}

TEST_F(Pictures, TheHouseAdPictureTakesTheLoadingPicturesPlace) {
  auto* ad =
      dynamic_cast<HownImg*>(HouseAdResource::sharedInstance()->getProfileSprite(url("/png/100x80/ad.png")));
  ASSERT_NE(ad, nullptr);
  pf::Ref<HownImg> keep(ad);
  EXPECT_EQ(ad->texture()->key(), "housead_loading.png");
  ASSERT_TRUE(settle());
  EXPECT_TRUE(ad->downloaded());
  EXPECT_TRUE(holdsPicture(ad, 100, 80));
  EXPECT_EQ(ad->contentSize(), pf::Size(280, 350)) << "the loading picture's size and rectangle stay";
}

TEST_F(Pictures, ALoadingPictureThatCannotBeHadQueuesNothing) {
  // With this policy a removed asset makes the load fail. The null result and the count of 0 show
  // that no entry is left behind without a sprite to receive its picture.
  tp.assets().setMissingPolicy(pf::AssetSource::Missing::Fail);
  tp.assets().remove("moreapps_icon_loading.png");
  EXPECT_EQ(MoreappsResource::sharedInstance()->getProfileSprite(url("/png/5x5/x.png")), nullptr);
  EXPECT_EQ(MoreappsResource::sharedInstance()->entryCount(), 0u);
  EXPECT_TRUE(MoreappsResource::sharedInstance()->isIdle());
}

TEST_F(Pictures, AWorkerThatCannotStartIsLoggedAndTriedAgainWithoutEndingTheGame) {
  pf::forceThreadStartFailure(true);
  pf::Ref<DownImg> img(icon("/png/12x12/late.png"));
  // No frame has run yet, so the failed start is logged within the request itself.
  EXPECT_TRUE(pf::logContains("thread create error : "));
  EXPECT_FALSE(MoreappsResource::sharedInstance()->isDownloading());
  tp.step(120);
  EXPECT_FALSE(img->downloaded());
  pf::forceThreadStartFailure(false);
  // Nothing asks for the picture again. The entry stayed queued through the failed starts, and
  // later frames alone must start the worker and finish it.
  ASSERT_TRUE(settle());
  EXPECT_TRUE(holdsPicture(img.get(), 12, 12));
}

TEST_F(Pictures, ARequestAsTheWorkerEndsStillGetsItsPicture) {
  // The gap between the last picture and the worker's end is narrow, so the test aims at it sixty
  // times. Each round uses a new address, because a cached one would need no worker.
  for (int i = 0; i < 60; ++i) {
    pf::Ref<DownImg> img(icon("/png/4x4/race" + std::to_string(i) + ".png"));
    // The next request comes in the frame the picture arrives, while the worker looks for more.
    ASSERT_TRUE(tp.stepUntil([&] { return img->downloaded(); }, 60000)) << i;
  }
  ASSERT_TRUE(settle());
  EXPECT_EQ(server.totalHits(), 60);
}

TEST_F(Pictures, DownloadedPicturesComeBackAfterAGraphicsReload) {
  pf::Ref<DownImg> img(icon("/png/16x16/keep.png"));
  ASSERT_TRUE(settle());
  ASSERT_TRUE(holdsPicture(img.get(), 16, 16));
  pf::TextureCache::shared().removeAll();  // the loading scene empties the cache
  tp.director().reloadGraphics();
  EXPECT_TRUE(holdsPicture(img.get(), 16, 16));
  pf::Sprite* again = MoreappsResource::sharedInstance()->getProfileSprite(url("/png/16x16/keep.png"));
  EXPECT_TRUE(holdsPicture(again, 16, 16));
  // Still one hit, so neither the reload nor the second request fetched the picture from the
  // server again.
  EXPECT_EQ(server.hits("/png/16x16/keep.png"), 1);
}

TEST_F(Pictures, TheCacheKeepsABoundedNumberOfAddresses) {
  const int total = 140;  // 12 more than the 128 addresses kept
  for (int i = 0; i < total; i += 20) {
    // The batch drops its references at the end of each pass, so the test keeps none of the
    // earlier sprites alive while later addresses come in.
    std::vector<pf::Ref<DownImg>> batch;
    for (int j = i; j < i + 20 && j < total; ++j) batch.emplace_back(icon("/png/2x2/n" + std::to_string(j)));
    ASSERT_TRUE(settle());
    for (auto& b : batch) EXPECT_TRUE(b->downloaded());
  }
  EXPECT_EQ(MoreappsResource::sharedInstance()->entryCount(), 128u);
  pf::Ref<DownImg> oldest(icon("/png/2x2/n0"));
  ASSERT_TRUE(settle());
  EXPECT_TRUE(oldest->downloaded());
  EXPECT_EQ(server.hits("/png/2x2/n0"), 2) << "the oldest address had left the cache";
  EXPECT_EQ(server.hits("/png/2x2/n139"), 1);
}

}  // namespace
