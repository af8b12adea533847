# The built-in effect samples, compiled into the core.
foreach(sample 1 2 3 4 5 6)
  kelvanto_embed(kv_core effectImage${sample} ${PROJECT_SOURCE_DIR}/assets/effects/effect-${sample}.wav)
endforeach()
