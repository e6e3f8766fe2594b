// The C side of WebServicesLibrary.js: the browser calls the web services make, and the two the
// page makes back (a log line, a finished fetch). Only the web platform's services include it.
#pragma once

#include <cstddef>

extern "C" {

// Audio (see AudioPlayer.h for what each call means; the page keeps the playing state).
// resourceDir: where relative sound paths are in the page's file system, ending in '/'.
int marovane_audio_open(float musicVolume, float effectsVolume, const char* resourceDir);
void marovane_audio_set_volume(int music, float volume);
void marovane_audio_preload(const char* path);
void marovane_audio_play_music(const char* path, int loop);
void marovane_audio_stop_music();
void marovane_audio_pause_music();
void marovane_audio_resume_music();
int marovane_audio_play_effect(const char* path, int loop, float pan, float gain, int maxChannels);
void marovane_audio_shutdown();

// Fetch: the result comes back through marovane_web_fetch_done unless abandoned first.
void marovane_fetch_start(int owner, unsigned idLow, unsigned idHigh, const char* url, int connectMs, int totalMs,
                          double capBytes, int maxRedirects);
void marovane_fetch_abandon_all(int owner);

// Local storage of one file's bytes: read returns -1 when nothing is kept, else the byte count
// of a malloc'd copy put in *bytes.
int marovane_storage_read(const char* key, char** bytes);
int marovane_storage_write(const char* key, const char* bytes, int size);

// Links and sharing.
void marovane_open_url(const char* url);
void marovane_share(const char* text, const unsigned char* picture, int size, const char* pictureName);

// Called by the page.
void marovane_web_service_log(const char* line);
void marovane_web_fetch_done(int owner, unsigned idLow, unsigned idHigh, int completed, int status, char* body,
                             int size, char* error);
}
