#pragma once
// What the page gives the web module: the imports of module "gunroom" (docs/web.md lists them
// with their meaning). Only the web build declares these.
#include <cstdint>

#define GR_IMPORT(name) __attribute__((import_module("gunroom"), import_name(#name)))

extern "C" {
// Sound: clips by number, sources by number (each with its one-shot voices).
GR_IMPORT(audio_load)
void gr_import_audio_load(int32_t clip, const int16_t* samples, int32_t frames, int32_t channels,
                          int32_t rate);
GR_IMPORT(audio_play)
void gr_import_audio_play(int32_t source, int32_t clip, float pitch, float volume, int32_t loop);
GR_IMPORT(audio_one_shot)
void gr_import_audio_one_shot(int32_t source, int32_t clip, float pitch, float volume);
GR_IMPORT(audio_stop) void gr_import_audio_stop(int32_t source);
GR_IMPORT(audio_set)
void gr_import_audio_set(int32_t source, float pitch, float volume, int32_t loop);
GR_IMPORT(audio_destroy) void gr_import_audio_destroy(int32_t source);
// Stored settings: whole texts in numbered slots.
GR_IMPORT(store_read) int32_t gr_import_store_read(int32_t slot, char* out, int32_t cap);
GR_IMPORT(store_write) int32_t gr_import_store_write(int32_t slot, const char* bytes, int32_t len);
// The host's calls by name, links, HTTP and the camera.
GR_IMPORT(host_call)
int32_t gr_import_host_call(const char* name, int32_t name_len, const char* arg, int32_t arg_len);
GR_IMPORT(open_url) int32_t gr_import_open_url(const char* url, int32_t len);
GR_IMPORT(http_get)
void gr_import_http_get(int32_t req, const char* url, int32_t len, int32_t max_bytes);
GR_IMPORT(camera_start) void gr_import_camera_start(int32_t facing);
GR_IMPORT(camera_stop) void gr_import_camera_stop();
}

#define GR_EXPORT(name) extern "C" __attribute__((export_name(#name)))
