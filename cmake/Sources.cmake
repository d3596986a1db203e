# Which sources make up each part of the build, on which platform and under which SDK switch: one rule a
# line, read as cmake/SourceRules.cmake says. A new file in a folder that has a rule needs no edit here.
include(${CMAKE_CURRENT_LIST_DIR}/SourceRules.cmake)

#                 part                     folder                         which, where, when
# The engine core (engine, services, headless backend) needs no window system; the SDL backend is a
# library of its own. libcurl's transport and the desktop run loop are native; the browser has its own.
penstroke_sources(penstroke_platform       platform)
penstroke_sources(penstroke_platform       platform/services/web          PLATFORM native
                  FILES WebTransportCurl.cpp WebTransportDeferred.cpp CurlLibrary.cpp)
penstroke_sources(penstroke_platform       platform/web                   PLATFORM web)
penstroke_sources(penstroke_platform_sdl   platform/backends/sdl)
penstroke_sources(penstroke_platform_sdl   platform/backends/sdl          PLATFORM native FILES PlayerLoop.cpp)
penstroke_sources(penstroke_platform_sdl   platform/backends/sdl/web      PLATFORM web)
penstroke_sources(penstroke_geometry       geometry)

# The SDK layer: a controller or back-end switched off is replaced by the null one in its off/ folder, so
# the game needs no #if. The authoring actions that set the switches are built either way.
penstroke_sources(penstroke_sdk            sdk)
penstroke_sources(penstroke_sdk            sdk/purchases                  WHEN SDK_MONETIZATION_IAP)
penstroke_sources(penstroke_sdk            sdk/purchases/off              UNLESS SDK_MONETIZATION_IAP)
penstroke_sources(penstroke_sdk            sdk/purchases                  FILES IAPControllerApplySDK.cpp)
penstroke_sources(penstroke_sdk            sdk/ads                        WHEN SDK_MONETIZATION_ADS)
penstroke_sources(penstroke_sdk            sdk/ads/off                    UNLESS SDK_MONETIZATION_ADS)
penstroke_sources(penstroke_sdk            sdk/ads                        FILES AdsControllerApplySDK.cpp AdProviderNames.cpp)
penstroke_sources(penstroke_sdk            sdk/ads/providers              WHEN SDK_MONETIZATION_ADS SDK_APPLOVINMAX)
penstroke_sources(penstroke_sdk            sdk/ads/providers/off          WHEN SDK_MONETIZATION_ADS UNLESS SDK_APPLOVINMAX)
penstroke_sources(penstroke_sdk            sdk/analytics                  WHEN SDK_ANALYTICS)
penstroke_sources(penstroke_sdk            sdk/analytics/off              UNLESS SDK_ANALYTICS)
penstroke_sources(penstroke_sdk            sdk/analytics                  FILES AnalyticsControllerApplySDK.cpp)
penstroke_sources(penstroke_sdk            sdk/analytics/firebase         WHEN SDK_ANALYTICS SDK_ANALYTICS_FIREBASE)
penstroke_sources(penstroke_sdk            sdk/analytics/firebase/off     WHEN SDK_ANALYTICS UNLESS SDK_ANALYTICS_FIREBASE)
penstroke_sources(penstroke_sdk            sdk/analytics/facebook         WHEN SDK_ANALYTICS SDK_ANALYTICS_FACEBOOK)
penstroke_sources(penstroke_sdk            sdk/analytics/facebook/off     WHEN SDK_ANALYTICS UNLESS SDK_ANALYTICS_FACEBOOK)
penstroke_sources(penstroke_sdk            sdk/analytics/appsflyer        WHEN SDK_ANALYTICS SDK_ANALYTICS_APPSFLYER)
penstroke_sources(penstroke_sdk            sdk/analytics/appsflyer/off    WHEN SDK_ANALYTICS UNLESS SDK_ANALYTICS_APPSFLYER)
penstroke_sources(penstroke_sdk            sdk/analytics/gameanalytics    WHEN SDK_ANALYTICS SDK_ANALYTICS_GAMEANALYTICS)
penstroke_sources(penstroke_sdk            sdk/analytics/gameanalytics/off WHEN SDK_ANALYTICS UNLESS SDK_ANALYTICS_GAMEANALYTICS)

# The game. The spreadsheet client and its service-account signing serve only the authoring commands.
penstroke_sources(penstroke_gameplay       gameplay)
penstroke_sources(penstroke_gameplay       gameplay                       PLATFORM native
                  FILES ServiceAccountCredentials.cpp GoogleSheets.cpp ConfigurationFetch.cpp)
penstroke_sources(penstroke_interface      interface)
penstroke_sources(penstroke_app            app)
penstroke_sources(penstroke                app                            FILES main.cpp)
# The probe the browser test asks, in the page itself rather than a library, so its exported functions
# are kept.
penstroke_sources(penstroke                web                            PLATFORM web)

# Programs of one source each.
penstroke_sources(authoring_tools          tools                          PLATFORM native)
# The studio's report and the player simulator behind the authoring commands.
penstroke_sources(penstroke_tools          tools/report                   PLATFORM native)
penstroke_sources(benchmarks               bench                          PLATFORM native)
penstroke_sources(fuzz_programs            fuzz                           PLATFORM native)
penstroke_sources(penstroke_fuzz_support   fuzz                           PLATFORM native FILES FuzzSupport.cpp)

# One test program per top-level folder. Tests that replace the allocator, and the tests of what worker
# threads touch (which the ThreadSanitizer build runs alone), are programs of their own.
penstroke_sources(penstroke_test_support   tests/support                  PLATFORM native)
foreach(folder platform geometry gameplay interface sdk app tools)
  penstroke_sources(${folder}_tests        tests/${folder}                PLATFORM native)
endforeach()
penstroke_sources(out_of_memory_tests      tests                          PLATFORM native FILES *OutOfMemoryTest.cpp)
penstroke_sources(thread_tests             tests/platform                 PLATFORM native FILES *ThreadTest.cpp)

penstroke_resolve_sources()
