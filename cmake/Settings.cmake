# Build-time settings of the game, written into one generated header (BuildSettings.h).
set(MAROVANE_PROMO_BASE_URL "http://127.0.0.1:8765/" CACHE STRING "Promotion server base address, ending in /")
set(MAROVANE_STORE_ORIGIN "https://play.example.com" CACHE STRING "Origin of the public app store")
set(MAROVANE_ACTIVITY_CLASS "net/kolvanteri/marovane/AppActivity" CACHE STRING "Class path of the Java activity")
set(MAROVANE_BANNER_API_KEY "3f1c9a7e52d04b8c6a1e9f0d2b7c4a5e8d3f6b1c" CACHE STRING "Ad network API key of the bottom banner")
set(MAROVANE_BANNER_SPOT_ID "418207" CACHE STRING "Ad network spot id of the bottom banner")
set(MAROVANE_INTERSTITIAL_API_KEY "9b2e4d6f8a0c1e3b5d7f9a2c4e6b8d0f1a3c5e7b" CACHE STRING "Ad network API key of the interstitial")
set(MAROVANE_INTERSTITIAL_SPOT_ID "530916" CACHE STRING "Ad network spot id of the interstitial")

set(MAROVANE_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
configure_file("${CMAKE_CURRENT_LIST_DIR}/BuildSettings.h.in" "${MAROVANE_GENERATED_DIR}/BuildSettings.h" @ONLY)
