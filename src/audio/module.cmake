# The built-in effect samples, compiled into the core.
foreach(sample 1 2 3 4 5 6)
  kelvanto_embed(kv_core effectImage${sample} ${PROJECT_SOURCE_DIR}/assets/effects/effect-${sample}.wav)
endforeach()

# The built-in music module, compiled into the core.
set(kelvanto_builtin_module ${PROJECT_SOURCE_DIR}/assets/music/kelvanto.xm)
if(EXISTS ${kelvanto_builtin_module})
  kelvanto_embed(kv_core builtinModuleBytes ${kelvanto_builtin_module})
  target_compile_definitions(kv_core PRIVATE KELVANTO_HAVE_BUILTIN_MODULE=1)
endif()
