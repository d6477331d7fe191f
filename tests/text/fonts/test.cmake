set(stand_in ${source_dir}/stand_in/type_manager)
vrt_add_test_dll(${target} WHOLE.DLL ${stand_in}.cpp ${stand_in}.def -DRUNNING=1)
vrt_add_test_dll(${target} NO_OUTLINES.DLL ${stand_in}.cpp -DRUNNING=1)
vrt_add_test_dll(${target} STOPPED.DLL ${stand_in}.cpp -DRUNNING=0)
