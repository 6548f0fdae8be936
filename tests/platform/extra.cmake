# post() is called from worker threads.
list(APPEND QV_TEST_EXTRA_LABELS tsan)
