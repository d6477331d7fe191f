set(plug_in ${source_dir}/plug_in/spot_plug_in.cpp)
vrt_add_test_dll(${target} VRTSPTCA.DLL ${plug_in} -DPALETTES=3 -DFIRST_ID=7)
vrt_add_test_dll(${target} VRTSPTCB.DLL ${plug_in} -DFIRST_ID=40)
vrt_add_test_dll(${target} VRTSPTCP.DLL ${plug_in} -DPALETTES=1 -DFIRST_ID=50)
vrt_add_test_dll(${target} ZODIRUDE.DLL ${plug_in} -DPALETTES=2 -DFIRST_ID=9)

# VRTSPTCD.DLL imports from SPOTDEP.DLL, which lies only in the folder `elsewhere`.
get_target_property(directory ${target} RUNTIME_OUTPUT_DIRECTORY)
set(dependency ${directory}/elsewhere/SPOTDEP.DLL)
file(MAKE_DIRECTORY ${directory}/elsewhere)
vrt_add_test_dll(${target} elsewhere/SPOTDEP.DLL ${source_dir}/plug_in/spot_dependency.cpp)
vrt_add_test_dll(${target} VRTSPTCD.DLL ${source_dir}/plug_in/dependent_plug_in.cpp ${dependency})
