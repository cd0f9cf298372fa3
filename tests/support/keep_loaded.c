/* Preloaded into the player under the leak checker. A driver that is unloaded at exit leaves what it still
   holds without a name, and then no suppression can reach it; so nothing is unloaded. */
int dlclose(void* handle) {
  (void)handle;
  return 0;
}
