<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CAboutBoxDlg</name>
    <message>
        <source>About Vantrel</source>
        <translation>关于 Vantrel</translation>
    </message>
    <message>
        <source>Vantrel 2004 VER: %1</source>
        <translation>Vantrel 2004 版本：%1</translation>
    </message>
    <message>
        <source>Tavelin: a dock bar for the drawing program that brings blocks, commands, texts, documents and web pages to the drawing with one click or by drag and drop, and counts the materials of the open drawings into bills of materials.

Copyright Tolven.</source>
        <translation>Tavelin：绘图程序的停靠工具栏，单击或拖放即可将图块、命令、文字、文档与网页带入图面，并将打开的图面中的材料统计为材料表。

版权所有 Tolven。</translation>
    </message>
    <message>
        <source>Web site</source>
        <translation>网站</translation>
    </message>
    <message>
        <source>Downloads</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Home page</source>
        <translation>首页</translation>
    </message>
    <message>
        <source>Support</source>
        <translation>技术支持</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>CAddCmdListBox</name>
    <message>
        <source>New</source>
        <translation>新增</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>全部移除</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CAddItemDlg</name>
    <message>
        <source>Add Item</source>
        <translation>新增项目</translation>
    </message>
    <message>
        <source>Add Item:</source>
        <translation>新增项目:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CAppGroupDlg</name>
    <message>
        <source>New Application Group Dialog</source>
        <translation>新增应用群组</translation>
    </message>
    <message>
        <source>Group Name:</source>
        <translation>群组名称:</translation>
    </message>
    <message>
        <source>Company:</source>
        <translation>公司:</translation>
    </message>
    <message>
        <source>Addr:</source>
        <translation>地址:</translation>
    </message>
    <message>
        <source>Tel:</source>
        <translation>电话:</translation>
    </message>
    <message>
        <source>Web:</source>
        <translation>网址:</translation>
    </message>
    <message>
        <source>E-MAIL:</source>
        <translation>电子邮件:</translation>
    </message>
    <message>
        <source>ICON:</source>
        <translation>图标:</translation>
    </message>
    <message>
        <source>Mod.</source>
        <translation>修改</translation>
    </message>
    <message>
        <source>SPLASH</source>
        <translation>启动画面</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Packing Folder</source>
        <translation>打包文件夹</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>Enable Packing</source>
        <translation>允许打包</translation>
    </message>
    <message>
        <source>LOCK</source>
        <translation>锁定</translation>
    </message>
    <message>
        <source>Start Without Load</source>
        <translation>启动时不加载</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CDepFilesPage</name>
    <message>
        <source>Releation File:</source>
        <translation>相关文件:</translation>
    </message>
</context>
<context>
    <name>CDevWizardDlg</name>
    <message>
        <source>RD Lisp Wizard</source>
        <translation>研发 Lisp 向导</translation>
    </message>
    <message>
        <source>Pass &quot;Current Command Path&quot; as a Parameter To Lisp</source>
        <translation>将“当前命令路径”作为参数传给 Lisp</translation>
    </message>
    <message>
        <source>Pass &quot;Application Group Path&quot; as a Parameter To Lisp</source>
        <translation>将“应用群组路径”作为参数传给 Lisp</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CEndLoadPage</name>
    <message>
        <source>Load Program When Exit</source>
        <translation>退出时加载程序</translation>
    </message>
    <message>
        <source>Execute Command When Exit</source>
        <translation>退出时执行命令</translation>
    </message>
</context>
<context>
    <name>CEventListPage</name>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
</context>
<context>
    <name>CFileExistDlg</name>
    <message>
        <source>File Exist , Overwrite ?</source>
        <translation>文件已存在，是否覆盖？</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>Yes to All</source>
        <translation>全部是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Not All</source>
        <translation>全部否</translation>
    </message>
</context>
<context>
    <name>CGroupSelector</name>
    <message>
        <source>New Application</source>
        <translation>新增应用群组</translation>
    </message>
    <message>
        <source>Delete Application</source>
        <translation>删除应用群组</translation>
    </message>
    <message>
        <source>Modify</source>
        <translation>设定或修改</translation>
    </message>
    <message>
        <source>Manage</source>
        <translation>管理应用群组</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>贴上</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CMailCommandWizardDlg</name>
    <message>
        <source>E-Mail Command Wizard</source>
        <translation>电子邮件命令向导</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>收件人:</translation>
    </message>
    <message>
        <source>CC:</source>
        <translation>抄送:</translation>
    </message>
    <message>
        <source>Subject:</source>
        <translation>主题:</translation>
    </message>
    <message>
        <source>Body:</source>
        <translation>正文:</translation>
    </message>
    <message>
        <source>Attach File</source>
        <translation>附加文件</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Current DWG</source>
        <translation>当前图形</translation>
    </message>
    <message>
        <source>Select Entity</source>
        <translation>选择对象</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CModifyItemDlg</name>
    <message>
        <source>Modify Item</source>
        <translation>修改项目</translation>
    </message>
    <message>
        <source>Modify Item:</source>
        <translation>修改项目:</translation>
    </message>
</context>
<context>
    <name>CNewCommandDlg</name>
    <message>
        <source>New Command</source>
        <translation>新增命令</translation>
    </message>
    <message>
        <source>Command</source>
        <translation>命令</translation>
    </message>
    <message>
        <source>Function</source>
        <translation>函数</translation>
    </message>
    <message>
        <source>Command Type</source>
        <translation>指令型式</translation>
    </message>
    <message>
        <source>Pass Application Path</source>
        <translation>传入应用程式路径</translation>
    </message>
    <message>
        <source>Pass Current Path</source>
        <translation>传入目前路径</translation>
    </message>
    <message>
        <source>Command:</source>
        <translation>指令:</translation>
    </message>
    <message>
        <source>Full Command:</source>
        <translation>完整命令:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>COpenDwgLoadPage</name>
    <message>
        <source>Load Program When DWG Load</source>
        <translation>打开图形时加载程序</translation>
    </message>
    <message>
        <source>Execute Command When DWG Load</source>
        <translation>打开图形时执行命令</translation>
    </message>
</context>
<context>
    <name>CSaveDwgLoadPage</name>
    <message>
        <source>Load Program When DWG Save</source>
        <translation>保存图形时加载程序</translation>
    </message>
    <message>
        <source>Execute Command When DWG Save</source>
        <translation>保存图形时执行命令</translation>
    </message>
</context>
<context>
    <name>CSelFileListBox</name>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>全部移除</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CStartLoadPage</name>
    <message>
        <source>Load Program When System Start</source>
        <translation>系统启动时加载程序</translation>
    </message>
    <message>
        <source>Execute Command When System Start</source>
        <translation>系统启动时执行命令</translation>
    </message>
</context>
<context>
    <name>CSwitchAppLoadPage</name>
    <message>
        <source>Load Program When System Switch</source>
        <translation>切换系统时加载程序</translation>
    </message>
    <message>
        <source>Execute Command When System Switch</source>
        <translation>切换系统时执行命令</translation>
    </message>
</context>
</TS>
